// Web albums made from albums the program imported and filed: every layout's pages byte for byte
// against golden files, the file names, the frame set's split, a hostile caption shown as text,
// links that all resolve, pictures not rewritten unless forced, templates, and the pages in a real
// browser (headless Chromium).

#include "export_support.h"

#include "catalogue/dm_album.h"
#include "export/dm_web_export.h"
#include "store/application_settings.h"
#include "store/web_layout.h"

#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Folder of the golden pages in the source tree; ExpectGolden reads them from here and, when
// asked, writes them here.
const QString kGolden = QStringLiteral(QUILLORA_SOURCE "/tests/export/golden/");

// Each test starts with three imported photos filed into the album "Summer" of the category
// "Trips", with fWeb set as the controller's web exporter so that a run also writes the HTML.
class WebExportTest : public ExportArchiveTest {
 protected:
  void SetUp() override {
    ExportArchiveTest::SetUp();
    // Import answers the ids of what it imported, and back() keeps the last one; this order is the
    // index Base takes.
    fPhotos = {ImportOne(Camera("Canon_40D.jpg", "a.jpg")), ImportOne(Camera("Nikon_D70.jpg", "b.jpg")),
               ImportOne(Camera("Pentax_K10D.jpg", "c.jpg"))};
    // Only the first photo is described, so the pages hold both a described photo and plain ones.
    Describe(fPhotos[0], "Harbour", {"harbour", "boats"}, "Anna Berg");
    fAlbum = MakeAlbum("Summer", fPhotos, "Trips");
    fController->SetWebExporter(&fWeb);
  }
  int ImportOne(const QString& file) { return Import({file}).back(); }
  // The photo's name in the album's folder: the imported file's base name.
  QString Base(int index) { return QFileInfo(PhotoFile(fPhotos[size_t(index)])).completeBaseName(); }

  // The album published with layout type as its own layout; answers the album folder.
  QString Publish(int type, const std::function<void(TWebLayout&)>& adjust = {}, bool force = false) {
    // The layout every test starts from, with banner and details remarks, photo numbers, 240 for
    // details pictures and 100 for the gallery; the forced run in
    // PicturesThatExistAreKeptUnlessForced expects that 240 back as the large picture's width.
    TWebLayout layout;
    layout.Values.flayouttype = type;
    layout.Banner.Values.FRemarks = true;
    layout.Details.Values.FPhotoNo = true;
    layout.Details.Values.FRemarks = true;
    layout.Details.Values.FSize = 240;
    layout.Gallery.Values.FSize = 100;
    // Runs after the defaults, so a test's changes win over them.
    if (adjust) adjust(layout);
    auto album = TPersObj::CreateLoaded<TAlbum>(fAlbum);
    album->SetLayout(layout.SaveToBlobText());
    // The album's own layout source, so the layout saved just above is the one the export reads.
    album->SetLayoutSource(TAlbum::lsAlbum);
    EXPECT_TRUE(album->Save());
    TExportValues v;
    // Local disk and HTML only; with no website destination nothing is uploaded.
    v.ExportDestinations.set(edLocalDisk).set(edHtml);
    v.Directory = fOut;
    v.IncludeImages = v.IncludeThumbnails = true;
    // One flag drives both, so a forced run rewrites the pictures as well as the pages.
    v.ForceImages = v.ForceHtml = force;
    // The same seed on every run, so that the pages can match the golden files byte for byte.
    fWeb.SetSeed(7);
    fController->Run(v, Albums({fAlbum}), {}, {});
    // Callers append file names straight onto this path, so it is expected to end in a separator.
    return album->LocalPathUnder(fOut + "/");
  }

  static QByteArray Bytes(const QString& path) {
    QFile file(path);
    // A missing file gives an empty array, so a comparison fails instead of the test stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // The page's bytes against its golden file, where the folder of this run reads "@OUT@".
  void ExpectGolden(const QString& page, const QString& golden) {
    QByteArray bytes = Bytes(page);
    // The absolute output folder differs per run; with it replaced, one golden file serves every
    // machine.
    bytes.replace(fOut.toUtf8(), "@OUT@");
    // With the variable set, this run's bytes become the golden file, and the comparison below
    // then passes against them.
    if (qEnvironmentVariableIsSet("QUILLORA_WRITE_GOLDEN")) {
      QFile out(kGolden + golden);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(bytes);
    }
    EXPECT_EQ(bytes, Bytes(kGolden + golden)) << golden.toStdString();
  }

  TdmWebExport fWeb;
  std::vector<int> fPhotos;
  int fAlbum = -1;
};

TEST_F(WebExportTest, EveryLayoutWritesItsPagesByteForByte) {
  // Types 0 to 3 write a frame set, with an index and a banner page; types 4 and 5 write a single
  // index.
  struct {
    int type;
    QStringList pages;  // index first
  } const cases[] = {
      {0, {"index.html", "index_banner.html"}},
      {1, {"index.html", "index_banner.html"}},
      {2, {"index.html", "index_banner.html"}},
      {3, {"index.html", "index_banner.html"}},
      {4, {"index.html"}},
      {5, {"index.html"}},
  };
  // Navigation buttons, so that the photo pages of banners and galleries differ (home in galleries).
  QStringList buttons;
  for (const char* name : {"prev.gif", "home.gif", "next.gif"}) {
    buttons << fDir.filePath(name);
    QFile file(buttons.last());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Each button file holds its own name, so the copy in the album folder can be checked by its
    // bytes.
    file.write(name);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Cleared between types, so that no page of the previous layout is left to be found.
    QDir(fOut).removeRecursively();
    const QString folder = Publish(c.type, [&](TWebLayout& l) {
      l.Values.Fnavigation = true;
      l.Values.Fnav_prev = buttons[0];
      l.Values.Fnav_home = buttons[1];
      l.Values.Fnav_next = buttons[2];
    });
    EXPECT_EQ(Bytes(folder + "next.gif"), "next.gif");
    for (const QString& page : c.pages) ExpectGolden(folder + page, QString("layout%1-%2").arg(c.type).arg(page));
    // The second photo's page is the one compared; its golden file differs per layout.
    ExpectGolden(folder + Base(1) + ".html", QString("layout%1-photo.html").arg(c.type));
    EXPECT_TRUE(QFile::exists(folder + Base(0) + "_l.jpg"));
    EXPECT_TRUE(QFile::exists(folder + Base(0) + "_s.jpg"));
  }
}

// Farch_buttons puts the program's own buttons in place of the user's, even when the user's prev
// button names a file that is not there.
TEST_F(WebExportTest, TheProgramsOwnButtonsStandInForTheUsersWhenAsked) {
  const QString folder = Publish(4, [](TWebLayout& l) {
    l.Values.Fnavigation = true;
    l.Values.Farch_buttons = true;
    l.Values.Fnav_prev = "/nowhere/prev.gif";
  });
  const QByteArray page = Bytes(folder + Base(1) + ".html");
  for (const char* name : {"nav_prev.png", "nav_home.png", "nav_next.png"}) {
    EXPECT_EQ(QImage(folder + name).size(), QSize(40, 40)) << name;
    EXPECT_TRUE(page.contains(QByteArray("SRC=\"") + name)) << name;
    // The buttons are checked for writability because the forced second run below has to replace
    // them.
    EXPECT_TRUE(QFileInfo(folder + name).isWritable()) << name;
  }
  EXPECT_FALSE(page.contains("prev.gif"));
  Publish(
      4, [](TWebLayout& l) { l.Values.Fnavigation = l.Values.Farch_buttons = true; }, true);
  EXPECT_EQ(QImage(folder + "nav_next.png").size(), QSize(40, 40));
}

TEST_F(WebExportTest, TheFrameSetSplitFollowsTheThumbnailSize) {
  struct {
    int type;
    QString split;
  } const cases[] = {{0, "rows=\"160,*\""}, {1, "cols=\"*,220\""}, {2, "rows=\"*,160\""}, {3, "cols=\"220,*\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    QDir(fOut).removeRecursively();
    const QString folder = Publish(c.type);
    EXPECT_TRUE(Bytes(folder + "index.html").contains(c.split.toUtf8())) << Bytes(folder + "index.html").constData();
  }
}

TEST_F(WebExportTest, AHostileCaptionIsShownAsTextAndEveryLinkResolves) {
  // Quotes, tags and an ampersand in the second photo's caption, each of which has to become an
  // entity.
  TdmAlbum(fDm).SetPosition(fAlbum, fPhotos[1], 20, "He said \"hi\" <b>bold</b> & left");
  const QString folder = Publish(4, [](TWebLayout& l) {
    l.Values.Fnavigation = true;
    l.Values.FshowAlt = true;
  });
  const QByteArray page = Bytes(folder + Base(1) + ".html");
  EXPECT_TRUE(page.contains("He said &quot;hi&quot; &lt;b&gt;bold&lt;/b&gt; &amp; left")) << page.constData();
  EXPECT_FALSE(page.contains("<b>bold</b>"));

  // Every SRC and href of every page names a file of the album.
  const QRegularExpression reference(QStringLiteral("(?:SRC|href)=\"([^\"]+)\""));
  for (const QString& name : QDir(folder).entryList({"*.html"})) {
    const QString text = QString::fromLatin1(Bytes(folder + name));
    for (auto it = reference.globalMatch(text); it.hasNext();) {
      const QString target = it.next().captured(1);
      // Targets are taken as relative to the album folder, so an absolute or outside link fails
      // here.
      EXPECT_TRUE(QFile::exists(folder + target)) << name.toStdString() << " -> " << target.toStdString();
    }
  }

  // And a browser agrees: the caption is text, not markup, and every picture is there.
  const QString chromium = QStandardPaths::findExecutable("chromium");
  // Everything above has already been checked when the browser is missing; only the browser checks
  // are skipped.
  if (chromium.isEmpty()) GTEST_SKIP() << "chromium is not installed";
  QProcess browser;
  browser.start(chromium,
                {"--headless", "--no-sandbox", "--disable-gpu", "--dump-dom", "file://" + folder + Base(1) + ".html"});
  ASSERT_TRUE(browser.waitForFinished(60000));
  const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
  // The dumped DOM re-escapes only the ampersand and the angle brackets of a text node, so the
  // quotes come back literal.
  EXPECT_TRUE(dom.contains("He said \"hi\" &lt;b&gt;bold&lt;/b&gt; &amp; left")) << dom.toStdString();
  EXPECT_FALSE(dom.contains("<b>bold</b>"));
  const QString artefacts = QStringLiteral(QUILLORA_ARTEFACTS);
  QDir().mkpath(artefacts);
  QProcess shot;
  shot.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--window-size=1000,700",
                        "--screenshot=" + artefacts + "/gallery.png", "file://" + folder + "index.html"});
  ASSERT_TRUE(shot.waitForFinished(60000));
  EXPECT_TRUE(QFile::exists(artefacts + "/gallery.png"));
}

TEST_F(WebExportTest, PicturesThatExistAreKeptUnlessForced) {
  const QString folder = Publish(4);
  const QString large = folder + Base(0) + "_l.jpg";
  // The large picture is replaced with a marker file, so the next run shows whether it was left
  // alone.
  QFile::remove(large);
  QFile mark(large);
  ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
  mark.write("kept");
  mark.close();
  Publish(4);
  EXPECT_EQ(Bytes(large), "kept");
  Publish(4, {}, true);
  // Only the forced run writes the picture again, at the 240 width of the details.
  EXPECT_EQ(SizeOf(large).width(), 240);
}

TEST_F(WebExportTest, APhotoPageIsPouredIntoItsTemplate) {
  const QString templ = fDir.filePath("site.html");
  {
    QFile file(templ);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head>{title}</head><body><h1>Site</h1>{content}<p>{date}</p></body></html>");
  }
  TExportValues v;
  const QString folder = Publish(4, [&](TWebLayout& l) {
    l.Details.Values.FUseTemplate = true;
    l.Details.Values.FTemplateFile = templ;
    // The placeholder names are given without braces; the template writes them as {content} and
    // {title}.
    l.Details.Values.FTemplateContent = "content";
    l.Details.Values.FTemplateTitle = "title";
    // With "[None]" the date is not filled in, so {date} stays in the page as written.
    l.Details.Values.FTemplateDate = "[None]";
  });
  const QByteArray page = Bytes(folder + Base(0) + ".html");
  // The title becomes the album's name, and the content becomes the details table.
  EXPECT_TRUE(page.startsWith("<html><head>Summer</head><body><h1>Site</h1><TABLE  CLASS=\"detailsTable\""))
      << page.constData();
  EXPECT_TRUE(page.endsWith("<p>{date}</p></body></html>"));
}

}  // namespace
