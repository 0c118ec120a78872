#pragma once

#include <QStringList>
#include <memory>

// While one lives, the faces Qt loads are matched by fontconfig against the
// installed faces of the given families only.
//
// Qt asks fontconfig for its rendering settings (hinting, antialiasing) each
// time it loads a face, and fontconfig weighs that question against every
// installed face: 5 ms a face with ten thousand installed, most of the time a
// printout of all of them takes. The question names the face's own file, which
// outweighs everything else, so the answer among the faces of its own family
// is the one among all faces: the same rules run on the same face.
//
// Meant for a short stretch that loads faces of those families and nothing
// else, on the thread that uses fontconfig. Where a family is not installed
// under that name, or without fontconfig, it narrows nothing.
class NarrowFaceMatching
{
public:
    explicit NarrowFaceMatching(const QStringList &families);
    ~NarrowFaceMatching();

    NarrowFaceMatching(const NarrowFaceMatching &) = delete;
    NarrowFaceMatching &operator=(const NarrowFaceMatching &) = delete;

    // Whether the faces loaded now are matched among the given families' alone.
    bool narrowed() const;

private:
    struct Configs;
    std::unique_ptr<Configs> m_configs;
};
