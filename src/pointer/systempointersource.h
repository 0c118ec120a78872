#pragma once

class PointerSource;
class QObject;

// The pointer source of the system the program runs on, owned by `parent`.
PointerSource *createSystemPointerSource(QObject *parent);
