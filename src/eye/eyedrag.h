#pragma once

#include <QPoint>

// Decides when a press on an eye window becomes a move. The move starts only
// once the pointer has left the press point by the drag distance with the
// button held: a window manager's move started on the press itself waits for a
// release that a quick click has already sent, and swallows the next click.
class EyeDrag
{
public:
    enum class Action {
        None,            // nothing to do
        StartSystemMove, // put the window at moveTarget(), then hand the move to the window manager
        Move,            // put the window at moveTarget() (a move of our own)
    };

    explicit EyeDrag(int startDistance) : m_startDistance(startDistance) {}

    // The left button went down at `pointer` (screen) on a window placed at `windowPos`.
    void press(QPoint pointer, QPoint windowPos);
    // The pointer moved to `pointer` (screen), the left button held or not.
    Action motion(QPoint pointer, bool buttonHeld);
    // The window manager refused the move: follow the pointer ourselves from now on.
    void systemMoveRefused() { m_state = State::Manual; }
    // The button went up, or the press ended otherwise (a double click).
    // Returns whether a move handed to the window manager was still waiting
    // for it: the release came first, and the move is to be called off.
    bool release()
    {
        const bool handedOver = m_state == State::SystemMove;
        m_state = State::Idle;
        return handedOver;
    }

    // Where the window goes: moved as far as the pointer has travelled since the press.
    QPoint moveTarget() const { return m_windowPos + (m_pointer - m_pressPoint); }
    // The pointer's place at the last motion (screen).
    QPoint pointer() const { return m_pointer; }
    bool isMovingManually() const { return m_state == State::Manual; }

private:
    enum class State { Idle, Pressed, SystemMove, Manual };

    const int m_startDistance;
    State m_state = State::Idle;
    QPoint m_pressPoint;
    QPoint m_windowPos;
    QPoint m_pointer;
};
