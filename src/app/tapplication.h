#pragma once

#include <QApplication>

// The application object: identity, the window set, and the error box that
// shows any error a handler raises before the program goes on.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    // Creates the window set, runs the message loop, tears down. Returns the exit code.
    int run();

    bool notify(QObject *receiver, QEvent *event) override;

    // Shows `message` in the error box captioned with the application title.
    static void showError(const QString &message);

    const QString &helpFile() const { return m_helpFile; }

private:
    QString m_helpFile;
};
