#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "BackgroundTask.h"
#include "FormMain.h"
#include "KalunVersion.h"
#include "WorkingFolder.h"

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitBadArguments = 2;

// How long the program's end waits for background work asked to stop (a fit
// between two checks of its stop, a read from a mount that hangs).
constexpr std::chrono::milliseconds EndWait{2000};

// Help and version are printed and checked like any output: a write that
// failed is reported, not passed off as success.
int Print(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    if (std::fputs(bytes.constData(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fputs("kalun-cog: cannot write to standard output\n", stderr);
        return ExitFailure;
    }
    return 0;
}

}  // namespace

// kalun-cog [FOLDER]: the window, reading its frames from FOLDER. The command
// line is read before the window system is reached, so --help and --version
// work without a display.
int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows H8 camera frames and finds the ball's centre of gravity."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FOLDER"),
                                 QStringLiteral("where the kalun<N>.bin frames are (default: the current folder)"),
                                 QStringLiteral("[FOLDER]"));
    if (!parser.parse(arguments) || parser.positionalArguments().size() > 1) {
        const QString problem = parser.errorText().isEmpty() ? QStringLiteral("give at most one folder")
                                                             : parser.errorText();
        std::fprintf(stderr, "kalun-cog: %s (see kalun-cog --help)\n", problem.toLocal8Bit().constData());
        return ExitBadArguments;
    }
    if (parser.isSet(version))
        return Print(QStringLiteral("kalun-cog %1\n").arg(QString::fromLatin1(KalunVersion)));
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        return Print(parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("kalun-cog")));

    QApplication application(argc, argv);
    const QStringList folders = parser.positionalArguments();
    const QString folderFailure = folders.isEmpty() ? QString() : EnterWorkingFolder(folders.front());
    auto form = std::make_unique<FormMain>();
    form->show();
    if (!folderFailure.isEmpty())
        ShowFolderFailure(form.get(), folders.front(), folderFailure);
    const int status = application.exec();
    // The window's end asks its work to stop. Work still running after a
    // bounded wait would run on while the program's statics are destroyed,
    // so the program then ends without destroying them.
    form.reset();
    if (!BackgroundTask::WaitForAllWork(EndWait)) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
