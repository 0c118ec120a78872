#pragma once

class QPagedPaintDevice;
class QTextDocument;

// Prints the whole document as one job over the device's whole printable area,
// page after page: no added margin and no page-number footer; lines wrap as the
// document's own text option says. The page range, copies and page order
// the device was set up for are kept. The job's title is the device's. Raises
// PrintError when the device fails.
//
// Only a few pages are laid out at a time, so that a document in thousands of
// faces never holds all of them at once. The job runs on a thread of its own (the
// calling one, when that is not the interface thread) and this returns when it is
// done; neither the document nor the device is touched here meanwhile.
void printDocument(const QTextDocument &document, QPagedPaintDevice &device);
