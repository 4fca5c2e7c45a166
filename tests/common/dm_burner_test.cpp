// Writing an export to a disc: the label and disc paths, the drives found in sysfs, xorriso's
// progress lines, and real burns to ISO files through xorriso's stdio drive, read back with xorriso.

#include "common/dm_burner.h"

#include "temp_folder_test_base.h"

#include <QProcess>
#include <QRegularExpression>

#include <set>

namespace {

// One media name and the volume label it must give.
struct TLabelCase {
  QString MediaName;
  QString Expected;
};

// Blank names fall back to "export_" plus the date. Each character outside the allowed set becomes
// '_': in "Grüße/\"Nord\"", ü, ß, '/' and both quotes give "Gr__e__Nord_". Long names are cut to
// 32 characters. In the last case the 32nd character is a blank, so the cut is trimmed to 31
// characters.
TEST(DmBurnerLabelTest, VolumeLabelIsTheMediaNameOrTheExportDateAndFitsIso9660) {
  const QDate today(2024, 3, 5);
  const std::vector<TLabelCase> cases = {
      {"", "export_20240305"},
      {" \t ", "export_20240305"},
      {"Holiday 2024", "Holiday 2024"},
      {"  Wedding_Smith-2.disc  ", "Wedding_Smith-2.disc"},
      {"Grüße/\"Nord\"", "Gr__e__Nord_"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"},
      // The cut would end on a blank.
      {"Photos of our summer in Oslo at home", "Photos of our summer in Oslo at"},
  };
  for (const TLabelCase& c : cases) {
    const QString label = TdmBurner::VolumeLabel(c.MediaName, today);
    EXPECT_EQ(label, c.Expected) << c.MediaName.toStdString();
    EXPECT_LE(label.size(), 32);
  }
}

// One file path, the export folder it is resolved against, and the path it must get on the disc.
struct TDiscPathCase {
  QString File;
  QString ExportDirectory;
  QString Expected;
};

// The export folder is matched without regard to case, with a trailing separator or none, and with
// backslashes read as separators. A file outside the folder keeps only its name. "/data/exported"
// starts with "/data/export" but not at a folder boundary, so it counts as outside.
TEST(DmBurnerDiscPathTest, FilesKeepTheirPathBelowTheExportDirectory) {
  const std::vector<TDiscPathCase> cases = {
      {"/data/export/Album/x.jpg", "/data/export", "Album/x.jpg"},
      {"/data/export/Album/sub/x.jpg", "/data/export/", "Album/sub/x.jpg"},
      {"/Data/EXPORT/Album/x.jpg", "/data/export", "Album/x.jpg"},
      {"D:\\Export\\Album\\x.jpg", "d:\\export\\", "Album/x.jpg"},
      {"/data/export\\Album/x.jpg", "/data/export", "Album/x.jpg"},
      {"/data/export/x.jpg", "/data/export", "x.jpg"},
      // Outside the export directory, also when only the start of a folder name matches.
      {"/data/exported/Album/x.jpg", "/data/export", "x.jpg"},
      {"/elsewhere/y.jpg", "/data/export", "y.jpg"},
      {"/elsewhere/y.jpg", "", "y.jpg"},
  };
  for (const TDiscPathCase& c : cases) {
    EXPECT_EQ(TdmBurner::DiscPath(c.File, c.ExportDirectory), c.Expected)
        << c.File.toStdString() << " in " << c.ExportDirectory.toStdString();
  }
}

// One byte count, total and percentage, and the progress text they must give.
struct TProgressTextCase {
  std::int64_t Written;
  std::int64_t Total;
  int Percent;
  QString Expected;
};

// Bytes are shown in MiB with two decimals and comma-separated thousands: 1234 MiB plus half a MiB
// gives "1,234.50". The percentage is printed as stored, not recomputed: 1234.5 of 2000 is 61.7%,
// and the given 61 is what appears.
TEST(DmBurnerProgressTest, ProgressTextShowsMebibytesWithSeparatedThousands) {
  constexpr std::int64_t kMiB = 1024 * 1024;
  const std::vector<TProgressTextCase> cases = {
      {1234 * kMiB + kMiB / 2, 2000 * kMiB, 61, "1,234.50/2,000.00 MB 61%"},
      {0, 0, 0, "0.00/0.00 MB 0%"},
      {kMiB / 4, 999 * kMiB, 0, "0.25/999.00 MB 0%"},
      {1234567 * kMiB, 1234567 * kMiB, 100, "1,234,567.00/1,234,567.00 MB 100%"},
  };
  for (const TProgressTextCase& c : cases) {
    TBurnStatus status;
    status.BytesWritten = c.Written;
    status.BytesTotal = c.Total;
    status.Percent = c.Percent;
    EXPECT_EQ(TdmBurner::ProgressText(status), c.Expected);
  }
}

// TotalBefore is in bytes, while Written and Total are in 2048-byte sectors, as xorriso counts
// them.
struct TProgressLineCase {
  std::int64_t TotalBefore;  // bytes
  QString Line;
  bool Read;
  TBurnPhase Phase;
  std::int64_t Written;  // sectors
  std::int64_t Total;    // sectors
  int Percent;
};

// Each line is parsed against a status whose total is preset. Sector counts are multiplied by 2048
// and percentages are truncated, so 62.9 gives 62. With no total known, the percentage stays 0.
// Writing past the total (120 of 100 sectors) clamps the written bytes to the total and gives
// 100%. "Closing" and "ISO image produced" both mean Finalizing with everything written, and the
// produced sector count does not replace the total. Blanking progress counts as Writing. A line
// whose progress text appears only inside a quoted file name is not read.
TEST(DmBurnerProgressTest, XorrisoLinesBecomeTheStatus) {
  constexpr std::int64_t kTotal = 195520;
  const std::vector<TProgressLineCase> cases = {
      {0, "Image size   : 195520s", true, TBurnPhase::Starting, 0, kTotal, 0},
      {kTotal * 2048, "xorriso : UPDATE : Writing:       8192s    4.2%   fifo 100%  buf  50%", true,
       TBurnPhase::Writing, 8192, kTotal, 4},
      {kTotal * 2048, "xorriso : UPDATE : Writing:     122880s   62.9%   fifo  98%  buf  50%  208.2xD", true,
       TBurnPhase::Writing, 122880, kTotal, 62},
      // Before the size is known, and past it, where xorriso shows a size instead of a percentage.
      {0, "xorriso : UPDATE : Writing:       4096s    8.0m   fifo 100%  buf  50%", true, TBurnPhase::Writing, 4096, 0,
       0},
      {100 * 2048, "xorriso : UPDATE : Writing:        120s  240.0k", true, TBurnPhase::Writing, 100, 100, 100},
      {kTotal * 2048, "xorriso : UPDATE : Closing track/session. Working since 350 seconds", true,
       TBurnPhase::Finalizing, kTotal, kTotal, 100},
      {kTotal * 2048, "ISO image produced: 195336 sectors", true, TBurnPhase::Finalizing, kTotal, kTotal, 100},
      {0, "xorriso : UPDATE : Blanking  ( 12.0% done in 3 seconds )", true, TBurnPhase::Writing, 0, 0, 12},
      {0, "xorriso : UPDATE : Thank you for being patient. Working since 3 seconds.", false, TBurnPhase::Starting, 0, 0,
       0},
      // A file name is no progress.
      {0, "Added to ISO image: file '/xorriso : UPDATE : Writing: 5s 3%.jpg'='/tmp/a.jpg'", false, TBurnPhase::Starting,
       0, 0, 0},
  };
  for (const TProgressLineCase& c : cases) {
    TBurnStatus status;
    // The preset total lets a line carrying only a sector count be turned into a percentage.
    status.BytesTotal = c.TotalBefore;
    EXPECT_EQ(TdmBurner::ReadProgressLine(c.Line, &status), c.Read) << c.Line.toStdString();
    EXPECT_EQ(status.Phase, c.Phase) << c.Line.toStdString();
    EXPECT_EQ(status.BytesWritten, c.Written * 2048) << c.Line.toStdString();
    EXPECT_EQ(status.BytesTotal, c.Total * 2048) << c.Line.toStdString();
    EXPECT_EQ(status.Percent, c.Percent) << c.Line.toStdString();
  }
}

class DmBurnerTest : public TempFolderTest {
 protected:
  // xorriso's merged output of a run on an image (reading it back).
  static QString Xorriso(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("xorriso"), QStringList{"-no_rc"} + arguments);
    EXPECT_TRUE(process.waitForFinished(-1));
    return QString::fromUtf8(process.readAll());
  }

  // The files on the disc, from xorriso's quoted listing ('it'"'"'s' is "it's").
  static std::set<QString> DiscFiles(const QString& iso) {
    std::set<QString> files;
    const QStringList lines = Xorriso({"-indev", iso, "-find", "/", "-type", "f"}).split('\n');
    for (const QString& line : lines) {
      if (!line.startsWith('\'') && !line.startsWith('"')) continue;
      QString name;
      QChar quote;
      for (const QChar c : line) {
        if (quote.isNull() && (c == '\'' || c == '"')) {
          quote = c;
        } else if (c == quote) {
          quote = QChar();
        } else {
          name += c;
        }
      }
      files.insert(name);
    }
    return files;
  }

  // What a file on the disc holds, extracted with xorriso.
  QByteArray DiscContent(const QString& iso, const QString& discPath) {
    // Any earlier extraction is removed first, so a failed extraction cannot return stale content.
    // The copy is made owner-writable before removal, in case it came out read-only.
    const QString copy = Path("extracted");
    QFile::remove(copy);
    Xorriso({"-osirrox", "on", "-indev", iso, "-extract", discPath, copy});
    const QByteArray content = Content(copy);
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(copy);
    return content;
  }

  QString Script(const QString& name, const QByteArray& body) {
    // The script gets owner execute permission so it can be run through SetProgram.
    const QString path = Make(name, "#!/bin/sh\n" + body);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  }

  TBurnJob JobOf(const QStringList& relativeFiles, const QString& iso, const QString& label = "Test Disc") {
    TBurnJob job;
    job.Target = iso;
    job.Label = label;
    for (const QString& relative : relativeFiles) {
      // Each file holds its own relative path plus a line break, so DiscContent can prove that
      // every file landed under its own name.
      const QString file = Make("export/" + relative, relative.toUtf8() + "\n");
      job.Files.push_back({file, TdmBurner::DiscPath(file, Path("export"))});
    }
    return job;
  }
};

TEST_F(DmBurnerTest, WritersAreTheOpticalDeviceNodesNamedFromSysfs) {
  // Only the sr nodes without a partition suffix count as writers. sr5 has sysfs entries but no
  // device node, so it is left out.
  for (const char* node : {"sr0", "sr1", "sr10", "sr2", "sda", "sr0p1"}) Make(QStringLiteral("dev/") + node);
  Make("sys/block/sr0/device/vendor", "HL-DT-ST\n");
  Make("sys/block/sr0/device/model", "DVDRAM GH24NSD1  \n");
  Make("sys/block/sr10/device/vendor", "ASUS    \n");
  Make("sys/block/sr5/device/model", "no device node\n");

  const std::vector<TBurnWriter> writers = TdmBurner::WritersUnder(Path("sys"), Path("dev"));
  std::vector<std::pair<QString, QString>> found;
  for (const TBurnWriter& writer : writers) found.emplace_back(writer.Device, writer.Name);
  const QString dev = Path("dev/");
  // Names are vendor and model with surrounding blanks trimmed, followed by the node in
  // parentheses; with neither, the name is the bare node. The order is numeric (sr2 before sr10),
  // not the order of creation.
  const std::vector<std::pair<QString, QString>> expected = {
      {dev + "sr0", "HL-DT-ST DVDRAM GH24NSD1 (" + dev + "sr0)"},
      {dev + "sr1", dev + "sr1"},
      {dev + "sr2", dev + "sr2"},
      {dev + "sr10", "ASUS (" + dev + "sr10)"},
  };
  EXPECT_EQ(found, expected);
}

struct TAwkwardName {
  QString Relative;  // below the export directory
  QString OnDisc;
};

TEST_F(DmBurnerTest, BurnWritesEveryFileUnderItsDiscPathAndTheLabel) {
  // The names hold quotes, a leading dash, doubled and trailing blanks, non-ASCII letters and glob
  // characters, all of which must reach the disc literally.
  const std::vector<TAwkwardName> names = {
      {"Album One/it's \"quoted\" #1.jpg", "/Album One/it's \"quoted\" #1.jpg"},
      {"Album One/-dash start.jpg", "/Album One/-dash start.jpg"},
      {"Album One/  two  blanks .jpg", "/Album One/  two  blanks .jpg"},
      {"Älbum Zwei/Grüße ✓.jpg", "/Älbum Zwei/Grüße ✓.jpg"},
      {"Älbum Zwei/sub/*?[x].jpg", "/Älbum Zwei/sub/*?[x].jpg"},
      // A backslash separates folders, as in stored Windows paths.
      {"Älbum Zwei/a\\b.jpg", "/Älbum Zwei/a/b.jpg"},
  };
  QStringList relative;
  for (const TAwkwardName& name : names) relative << name.Relative;
  const QString iso = Path("out/disc.iso");
  QDir().mkpath(Path("out"));
  const TBurnJob job = JobOf(relative, iso, "  Holiday 2024 ");

  std::vector<TBurnStatus> statuses;
  TdmBurner burner;
  QString error;
  ASSERT_TRUE(burner.Burn(
      job,
      [&](const TBurnStatus& status) {
        statuses.push_back(status);
        return false;
      },
      &error))
      << error.toStdString();
  EXPECT_EQ(burner.Failure(), TBurnFailure::None);

  std::set<QString> expected;
  for (const TAwkwardName& name : names) expected.insert(name.OnDisc);
  EXPECT_EQ(DiscFiles(iso), expected);
  for (const TAwkwardName& name : names) EXPECT_EQ(DiscContent(iso, name.OnDisc), name.Relative.toUtf8() + "\n");
  EXPECT_TRUE(Xorriso({"-indev", iso, "-pvd_info"}).contains("Volume Id    : Holiday 2024\n"));
  // Only the finished image remains; no .part file is left behind.
  EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files), QStringList{"disc.iso"});

  ASSERT_GE(statuses.size(), 2u);
  EXPECT_EQ(statuses.front().Phase, TBurnPhase::Starting);
  // Phases may repeat but never go back, which relies on the declared order of TBurnPhase.
  for (size_t i = 1; i < statuses.size(); ++i) EXPECT_LE(statuses[i - 1].Phase, statuses[i].Phase);
  const TBurnStatus& last = statuses.back();
  EXPECT_EQ(last.Phase, TBurnPhase::Done);
  EXPECT_GT(last.BytesTotal, 0);
  EXPECT_EQ(last.BytesWritten, last.BytesTotal);
  EXPECT_EQ(last.Percent, 100);
}

TEST_F(DmBurnerTest, BurnReplacesAnEarlierImageAndBlankEmptiesIt) {
  const QString iso = Path("disc.iso");
  Make("disc.iso", "an earlier image");
  TdmBurner burner;
  QString error;
  // An empty callback means no progress is reported.
  ASSERT_TRUE(burner.Burn(JobOf({"A/x.jpg"}, iso), {}, &error)) << error.toStdString();
  EXPECT_EQ(DiscFiles(iso), std::set<QString>{"/A/x.jpg"});

  ASSERT_TRUE(burner.Blank(iso, {}, &error)) << error.toStdString();
  EXPECT_TRUE(Xorriso({"-outdev", "stdio:" + iso}).contains("Media status : is blank"));
}

struct TFailingProgram {
  const char* Name;
  QByteArray Body;
  QString Error;
};

TEST_F(DmBurnerTest, AFailingXorrisoGivesItsProblemLineAndKeepsTheEarlierImage) {
  // The error is the first problem line, skipping the version banner and the later FAILURE lines.
  // With no output at all, it names the program and its exit status. Either way the earlier image
  // stays and no .part file remains.
  const std::vector<TFailingProgram> programs = {
      {"problem line",
       "echo 'xorriso 1.5.4 : RockRidge filesystem manipulator' >&2\n"
       "echo 'libburn : SORRY : Drive is busy' >&2\n"
       "echo 'xorriso : FAILURE : Cannot acquire drive' >&2\n"
       "echo \"xorriso : aborting : -abort_on 'FAILURE' encountered 'FAILURE'\" >&2\n"
       "exit 1\n",
       "libburn : SORRY : Drive is busy"},
      {"silent", "exit 3\n", "failing-xorriso ended with exit status 3"},
  };
  const QString iso = Path("disc.iso");
  for (const TFailingProgram& program : programs) {
    Make("disc.iso", "an earlier image");
    TdmBurner burner;
    burner.SetProgram(Script("failing-xorriso", program.Body));
    QString error;
    EXPECT_FALSE(burner.Burn(JobOf({"A/x.jpg"}, iso), {}, &error)) << program.Name;
    EXPECT_EQ(burner.Failure(), TBurnFailure::Failed) << program.Name;
    EXPECT_EQ(error, program.Error) << program.Name;
    EXPECT_EQ(Content(iso), "an earlier image") << program.Name;
    EXPECT_FALSE(QFile::exists(iso + ".part")) << program.Name;
  }
}

TEST_F(DmBurnerTest, AnUnwritableTargetFailsWithXorrisosReason) {
  TdmBurner burner;
  QString error;
  // The folder does not exist, so xorriso itself refuses and its SORRY or FAILURE line becomes the
  // error.
  EXPECT_FALSE(burner.Burn(JobOf({"A/x.jpg"}, Path("no such folder/disc.iso")), {}, &error));
  EXPECT_EQ(burner.Failure(), TBurnFailure::Failed);
  EXPECT_TRUE(error.contains(QRegularExpression(" : (SORRY|FAILURE) : "))) << error.toStdString();
}

TEST_F(DmBurnerTest, AMissingProgramCouldNotStart) {
  TdmBurner burner;
  burner.SetProgram(Path("no-such-xorriso"));
  QString error;
  EXPECT_FALSE(burner.Burn(JobOf({"A/x.jpg"}, Path("disc.iso")), {}, &error));
  EXPECT_EQ(burner.Failure(), TBurnFailure::NotStarted);
  EXPECT_FALSE(error.isEmpty());
  // A program that never started leaves no image behind.
  EXPECT_FALSE(QFile::exists(Path("disc.iso")));
}

TEST_F(DmBurnerTest, CancelStopsXorrisoAndRemovesThePartialImage) {
  // Large sparse sources cost no disk space, yet keep xorriso writing long enough to be caught.
  TBurnJob job = JobOf({}, Path("out/disc.iso"));
  QDir().mkpath(Path("out"));
  for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
    QFile file(Make("export/" + QString(name), {}));
    // Each file is extended sparsely to 3 GiB (3 << 30 bytes).
    ASSERT_TRUE(file.resize(std::int64_t{3} << 30));
    // The disc path is the bare file name, at the root of the disc.
    job.Files.push_back({file.fileName(), name});
  }

  bool partialWhileWriting = false;
  TdmBurner burner;
  QString error;
  EXPECT_FALSE(burner.Burn(
      job,
      [&](const TBurnStatus& status) {
        // The burn is cancelled at the first Writing status, after checking that the partial image
        // exists at that moment.
        if (status.Phase != TBurnPhase::Writing) return false;
        partialWhileWriting = QFile::exists(Path("out/disc.iso.part"));
        return true;
      },
      &error));
  EXPECT_EQ(burner.Failure(), TBurnFailure::Cancelled);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(partialWhileWriting);
  // After cancelling, neither the .part file nor a finished image remains.
  EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files), QStringList());
}

}  // namespace
