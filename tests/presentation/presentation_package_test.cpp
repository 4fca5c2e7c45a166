// An exported presentation, made by quillctl from an archive quillctl filled: the folder holds the
// album's pictures, the presenter, its launcher, "quillshow4.asf" and "autorun.inf", and the
// launcher plays the album from any working folder.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Result of one finished process; status keeps -1 until set.
struct TRun {
  int status = -1;
  QString out, err;
};

// Runs a program to the end, allowing up to three minutes; a timeout is reported as a test
// failure, but the exit code and output are still returned.
TRun Start(const QString& program, const QStringList& args, const QProcessEnvironment& env, const QString& cwd = {}) {
  QProcess p;
  p.setProcessEnvironment(env);
  if (!cwd.isEmpty()) p.setWorkingDirectory(cwd);
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(180000)) << program.toStdString();
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(PresentationPackage, QuillctlWritesAFolderInWhichThePresenterPlaysTheAlbum) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QUILLORA_HOME", home.path());
  const QString archive = home.filePath("a.adb");
  // Runs quillctl on the test archive from the home folder and expects success; the error output
  // is shown on failure.
  auto q = [&](const QStringList& args) {
    const TRun run = Start(QUILLCTL_PATH, QStringList{"--archive", archive} + args, env, home.path());
    EXPECT_EQ(run.status, 0) << args.join(' ').toStdString() << ": " << run.err.toStdString();
    return run;
  };
  // The archive is created without the --archive option that the helper adds.
  ASSERT_EQ(Start(QUILLCTL_PATH, {"create", archive}, env).status, 0);
  q({"import", QUILLORA_TESTDATA "/camera-jpeg", "--target", home.filePath("images")});
  q({"album", "add", "Holiday"});
  q({"album", "add-photos", "1", "1", "2", "3"});
  q({"export", "--album", "1", "--presentation", "--to", "show"});

  const QDir show(home.filePath("show"));
  for (const char* name : {"quillshow4", "quillshow4.sh", "quillshow4.asf", "autorun.inf"})
    EXPECT_TRUE(show.exists(QString::fromLatin1(name))) << name;
  EXPECT_TRUE(QFileInfo(show.filePath("quillshow4")).isExecutable());
  EXPECT_TRUE(QFileInfo(show.filePath("quillshow4.sh")).isExecutable());
  QFile settings(show.filePath("quillshow4.asf"));
  ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
  // The presenter's settings are written as CR LF lines, with booleans stored as -1.
  EXPECT_EQ(settings.readAll(),
            "TPresentationState.useTimer=-1\r\nTPresentationState.useEffect=-1\r\nTPresentationState.showTime=3\r\n"
            "TPresentationState.effectSteps=10\r\n");

  // A receiving machine: no program folder of ours, the launcher started from elsewhere.
  QProcessEnvironment machine = QProcessEnvironment::systemEnvironment();
  // Without the variable the launcher cannot lean on a program folder; the offscreen platform lets
  // it run without a display.
  machine.remove("QUILLORA_HOME");
  machine.insert("QT_QPA_PLATFORM", "offscreen");
  // Starting from "/" checks that the launcher finds its album relative to itself and not the
  // working folder.
  const TRun played = Start(show.filePath("quillshow4.sh"), {"--play", "--test-escape-after", "3"}, machine, "/");
  EXPECT_EQ(played.status, 0) << played.err.toStdString();
  QFile log(show.filePath("log.txt"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(text.contains("3 pictures in [" + show.path() + "]")) << text.toStdString();
  EXPECT_TRUE(text.contains("3 slides, timer on, show time 3 s, fading in 10 steps")) << text.toStdString();
  // Exactly three slide lines, each a bracketed name followed by CR LF.
  EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("Slide \\[[^\\]]+\\]\r\n"))), 3) << text.toStdString();
  // No picture may have been skipped.
  EXPECT_FALSE(text.contains("skipped"));
  EXPECT_TRUE(text.contains("Escape: the show ends"));
}

}  // namespace
