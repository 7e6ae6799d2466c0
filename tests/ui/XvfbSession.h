#pragma once

// Running the real viewer on an X server of its own: Xvfb, the xcb platform,
// and X clients (xdotool, ImageMagick's import) that act as a person would.
// The including target defines VIEWER_LEAKS_PATH.

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <chrono>
#include <functional>

namespace xvfb {

using namespace std::chrono_literals;

inline constexpr auto StepTimeout = 10s;
// A program's window showing for the first time: a build under the sanitizers
// starting on a loaded machine can take longer than a step.
inline constexpr auto WindowTimeout = 60s;
inline constexpr auto PollInterval = 50ms;

// Waits until `done` holds or the timeout passes; true when it held.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = StepTimeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QThread::msleep(static_cast<unsigned long>(PollInterval.count()));
    }
    return true;
}

inline void Stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

// An X server of its own on the first free display, 640 x 480 unless told
// otherwise, 24 bits deep at 96 dpi so that one logical pixel is one screen pixel.
class XvfbServer {
public:
    explicit XvfbServer(const QString& screen = QStringLiteral("640x480x24"))
    {
        m_server.start(QStringLiteral("Xvfb"),
                       {"-displayfd", "1", "-screen", "0", screen, "-dpi", "96", "-nolisten", "tcp"});
        if (!m_server.waitForStarted(5000) || !m_server.waitForReadyRead(10000))
            return;
        m_display = QStringLiteral(":") + QString::fromLatin1(m_server.readLine().trimmed());
    }
    ~XvfbServer() { Stop(m_server); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Empty when the server did not come up.
    const QString& Display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// A later setting of a sanitizer option overrides an earlier one.
inline void AppendSanitizerOption(QProcessEnvironment& environment, const char* variable, const QString& option)
{
    const QString name = QString::fromLatin1(variable);
    const QString options = environment.value(name);
    environment.insert(name, options.isEmpty() ? option : options + QLatin1Char(':') + option);
}

inline QProcessEnvironment XcbEnvironment(const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const char* name : {"WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"})
        environment.remove(QString::fromLatin1(name));
    // Only a sanitizer build of the viewer reads these. libxkbcommon-x11 hands
    // strndup a bounded name without a NUL, which the strict string check
    // reports although strndup never reads past the bound; and Qt's D-Bus
    // thread leaves a libdbus buffer behind at exit.
    AppendSanitizerOption(environment, "ASAN_OPTIONS", QStringLiteral("strict_string_checks=0"));
    AppendSanitizerOption(environment, "LSAN_OPTIONS", QStringLiteral("suppressions=" VIEWER_LEAKS_PATH));
    return environment;
}

struct ClientRun {
    bool ok = false;
    QByteArray output;
    QByteArray error;
};

// Runs an X client to its end; ok when it exited with 0.
inline ClientRun RunClient(const QString& display, const QString& program, const QStringList& arguments)
{
    QProcess client;
    client.setProcessEnvironment(XcbEnvironment(display));
    client.start(program, arguments);
    const bool finished = client.waitForFinished(5000);
    return ClientRun{finished && client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0,
                     client.readAllStandardOutput(), client.readAllStandardError()};
}

inline ClientRun Xdotool(const QString& display, const QStringList& arguments)
{
    return RunClient(display, QStringLiteral("xdotool"), arguments);
}

// The X window id of `program`'s visible window captioned `caption` once it
// shows; empty when it does not show in time or the program ended.
inline QString WaitForWindow(const QString& display, const QString& caption, const QProcess& program)
{
    QString window;
    WaitFor(
        [&] {
            const ClientRun found = Xdotool(display, {"search", "--onlyvisible", "--name", caption});
            if (found.ok)
                window = QString::fromLatin1(found.output).section(QLatin1Char('\n'), 0, 0).trimmed();
            return !window.isEmpty() || program.state() == QProcess::NotRunning;
        },
        WindowTimeout);
    return window;
}

}  // namespace xvfb
