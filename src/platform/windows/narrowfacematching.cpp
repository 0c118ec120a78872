#include "faces/narrowfacematching.h"

// Windows matches faces by their names alone: there is nothing to narrow.
struct NarrowFaceMatching::Configs
{
};

NarrowFaceMatching::NarrowFaceMatching(const QStringList &)
{
}

NarrowFaceMatching::~NarrowFaceMatching() = default;

bool NarrowFaceMatching::narrowed() const
{
    return m_configs != nullptr;
}
