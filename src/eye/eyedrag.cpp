/*
 * Tracks a press through its motions: the first one far enough away asks for a system move, and
 * later ones yield Move only once systemMoveRefused was called.
 */
#include "eye/eyedrag.h"

void EyeDrag::press(QPoint pointer, QPoint windowPos)
{
    m_state = State::Pressed;
    m_pressPoint = pointer;
    m_windowPos = windowPos;
    m_pointer = pointer;
}

EyeDrag::Action EyeDrag::motion(QPoint pointer, bool buttonHeld)
{
    if (!buttonHeld) {
        // The release went elsewhere (to the window manager's move, or was lost).
        m_state = State::Idle;
        return Action::None;
    }
    m_pointer = pointer;
    switch (m_state) {
    case State::Pressed:
        // The distance adds both axes: with a start distance of 10, (6, 3) waits and (6, 4) starts
        // the move.
        if ((pointer - m_pressPoint).manhattanLength() < m_startDistance)
            return Action::None;
        m_state = State::SystemMove;
        return Action::StartSystemMove;
    case State::Manual:
        return Action::Move;
    case State::Idle:
    case State::SystemMove:
        break;
    }
    return Action::None;
}
