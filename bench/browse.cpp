// Fills the photo browser and the viewer's first screen of thumbnails on an archive of 100,000 photos
// and compares each with isql-fb running the same statement on the same archive.
//
//   bench_browse [--runs N] [--data DIR] [--rebuild]

#include "bench_support.h"
#include "browse/browse_controller.h"
#include "browse/image_rows.h"
#include "browse/thumbnail_loader.h"
#include "imaging/foto_image.h"
#include "store/application_settings.h"
#include "store/archive_factory.h"
#include "store/fb_database.h"
#include "store/secret_store.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <stdexcept>

namespace {

using namespace bench;

// The archive's shape. Changing it changes kShape, so a cached archive of another shape is rebuilt.
constexpr int kPhotos = 100000;
// Gives kPhotos / kBatches = 100 photos per batch, which FillArchive uses to place each photo.
constexpr int kBatches = 1000;  // 100 photos each
constexpr int kSeries = 50;
constexpr int kCategories = 5;
constexpr int kAlbums = 200;
// 100000 / 5000 = 20, so album 1 holds photos 1, 21, 41 and so on.
constexpr int kBigAlbumPhotos = 5000;  // album 1; the others hold 50 each
constexpr int kSmallAlbumPhotos = 50;
constexpr int kKeywords = 500;
constexpr int kKeywordsPerPhoto = 2;
// Each thumbnail is scaled to fit inside 128 by 128, keeping its aspect ratio.
constexpr int kThumbnailSide = 128;
constexpr int kRowsPerCommit = 20000;  // the embedded engine writes synchronously: commit seldom
// The viewer's page size, and the number of thumbnails it must show.
constexpr int kFirstScreen = 50;
// Stored in the systeem table. CachedArchive reuses a file only when its stored text equals this
// exactly.
const QString kShape = QStringLiteral("browse-bench 1: 100000 photos, 1000 batches, 200 albums, 500 keywords, 128px");

struct TOptions {
  int Runs = 5;
  QString Data;
  bool Rebuild = false;
};

// The data folder comes from QUILLORA_BENCH_DATA, then ~/.cache/quillora-bench, and --data
// overrides both. Any other argument fails with the usage text, as does --runs with a missing or
// non-positive value.
TOptions ParseOptions(const QStringList& args) {
  TOptions options;
  options.Data = qEnvironmentVariable("QUILLORA_BENCH_DATA");
  if (options.Data.isEmpty()) options.Data = QDir::home().filePath(QStringLiteral(".cache/quillora-bench"));
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QLatin1String("--rebuild")) {
      options.Rebuild = true;
    } else if (arg == QLatin1String("--data") && i + 1 < args.size()) {
      options.Data = args[++i];
    } else if (arg == QLatin1String("--runs") && i + 1 < args.size() && args[i + 1].toInt() > 0) {
      options.Runs = args[++i].toInt();
    } else {
      Fail(QStringLiteral("usage: bench_browse [--runs N] [--data DIR] [--rebuild]"));
    }
  }
  return options;
}

// --- the archive ---------------------------------------------------------------------------------

// Small thumbnails of the shared camera pictures (real JPEG content), used in turn.
QList<QByteArray> Thumbnails() {
  // Reads each .jpg in name order, skips those MakeThumbnail cannot read, and re-encodes the rest
  // as JPEG at quality 85. An empty list fails, since photos pick a thumbnail by p modulo the
  // list's size.
  QList<QByteArray> blobs;
  const QDir folder(QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg"));
  for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
    const QImage image = MakeThumbnail(file.filePath());
    if (image.isNull()) continue;
    const QImage small = image.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "JPEG", 85);
    blobs << jpeg;
  }
  if (blobs.isEmpty()) Fail(QStringLiteral("no camera pictures in " QUILLORA_TESTDATA "/camera-jpeg"));
  return blobs;
}

// Prepared inserts in transactions of kRowsPerCommit rows.
class TBulkInsert {
 public:
  // One prepared query is reused for every row. A transaction opens lazily on the first row and
  // again after each commit. Finish must be called to commit the last partial batch.
  TBulkInsert(TFbDatabase& db, const QString& sql) : fDb(db), fQuery(db, sql) {}
  void Row(const std::vector<std::pair<QString, QVariant>>& values) {
    if (!fDb.InTransaction()) fDb.StartTransaction();
    for (const auto& [name, value] : values) fQuery.SetParam(name, value);
    fQuery.Execute();
    // With 100000 photo rows, commits fall at rows 20000, 40000 and on up to 100000, so Finish
    // then finds no open transaction.
    if (++fRows % kRowsPerCommit == 0) fDb.Commit();
  }
  void Finish() {
    if (fDb.InTransaction()) fDb.Commit();
  }

 private:
  TFbDatabase& fDb;
  TFbQuery fQuery;
  int fRows = 0;
};

// Builds an empty archive, then fills categories, series, batches, photos, keywords, albums and
// their links. The shape marker is written last, so a file whose build stopped early lacks it and
// is built again.
void FillArchive(const QString& path) {
  quill::store::BuildArchive(path);
  TFbDatabase db;
  db.Open(path, TDbCredentials::FromEnvironment());
  const QList<QByteArray> thumbnails = Thumbnails();

  for (int c = 1; c <= kCategories; ++c)
    db.Execute(QStringLiteral("insert into categorie (categorieid, categorie) values (%1, 'Category %1')").arg(c));
  // Series s belongs to category 1 + s % 5 and place s % 10.
  for (int s = 1; s <= kSeries; ++s)
    db.Execute(QStringLiteral("insert into reportage (reportageid, categorie, omschrijving, locatie) values "
                              "(%1, %2, 'Series %1', 'Place %3')")
                   .arg(s)
                   .arg(1 + s % kCategories)
                   .arg(s % 10));
  TBulkInsert batch(db,
                    QStringLiteral("insert into film (filmid, filmtype, filmmerk, reportageid, jaar, volgnr, maand, "
                                   "datum) values (:id, 1, 1, :series, :year, :nr, '06', :date)"));
  // Batch b is in year 2000 + (b - 1) / 50 with number 1 to 50 inside that year: b = 500 gives
  // year 2009 and number "050", and series 1 + 500 % 50 = 1.
  for (int b = 1; b <= kBatches; ++b)
    batch.Row({{"id", b},
               {"series", 1 + b % kSeries},
               {"year", QString::number(2000 + (b - 1) / 50)},
               {"nr", QStringLiteral("%1").arg((b - 1) % 50 + 1, 3, 10, QLatin1Char('0'))},
               {"date", QDateTime(QDate(2000 + (b - 1) / 50, 6, 1), QTime(12, 0))}});
  batch.Finish();

  TBulkInsert photo(
      db, QStringLiteral("insert into foto (fotoid, filmid, reportageid, kwaliteit, fotonr, locatie, omschrijving, "
                         "filename, defaultfilename, disklabel, exifdate, exiftime, exifmake, exifmodel, exifwidth, "
                         "exifheight, exifdpi, photographer, afbeelding) values (:id, :batch, :series, :quality, :nr, "
                         ":place, :remark, :file, :file, 'DISK01', :date, :time, 'Canon', 'EOS 40D', 3888, 2592, "
                         "'72', 'Ann', :thumb)"));
  for (int p = 1; p <= kPhotos; ++p) {
    // Photo 12345 lands in batch 1 + 12344 / 100 = 124, as number 1 + 44 = 45.
    const int b = 1 + (p - 1) / (kPhotos / kBatches);
    const int nr = 1 + (p - 1) % (kPhotos / kBatches);
    // The day runs from 1 to 28 (1 + nr % 28) and the hour from 8 to 19, so every date is valid.
    const QDateTime shot(QDate(2000 + (b - 1) / 50, 6, 1 + nr % 28), QTime(8 + nr % 12, nr % 60, 0));
    photo.Row({{"id", p},
               {"batch", b},
               {"series", 1 + b % kSeries},
               {"quality", 1 + p % 5},
               {"nr", QStringLiteral("%1").arg(nr, 3, 10, QLatin1Char('0'))},
               {"place", QStringLiteral("Place %1").arg(p % 10)},
               {"remark", QStringLiteral("Photo %1 of batch %2, a walk along the water").arg(nr).arg(b)},
               {"file", QStringLiteral("/home/ann/Pictures/F%1_%2.jpg").arg(b).arg(nr)},
               {"date", shot},
               {"time", QDateTime(QDate(1899, 12, 30), shot.time())},
               {"thumb", thumbnails[p % thumbnails.size()]}});
  }
  photo.Finish();

  TBulkInsert keyword(db, QStringLiteral("insert into keywords (keywordid, keyword) values (:id, :word)"));
  for (int k = 1; k <= kKeywords; ++k)
    keyword.Row({{"id", k}, {"word", QStringLiteral("keyword %1").arg(k, 3, 10, QLatin1Char('0'))}});
  keyword.Finish();
  TBulkInsert kwLink(db, QStringLiteral("insert into kw_assoc (parentid, childid) values (:photo, :keyword)"));
  // Photo p links keywords 1 + (p * 7 + j * 251) % 500. For p = 1 that gives 8 and 259. The two
  // differ because 251 is not a multiple of 500.
  for (int p = 1; p <= kPhotos; ++p)
    for (int j = 0; j < kKeywordsPerPhoto; ++j)
      kwLink.Row({{"photo", p}, {"keyword", 1 + (p * 7 + j * 251) % kKeywords}});
  kwLink.Finish();

  db.Execute(QStringLiteral("insert into favcat (favcatid, favcategorienaam) values (1, 'Albums')"));
  TBulkInsert album(db, QStringLiteral("insert into favorieten (favorietid, favcatid, favomschrijving) values (:id, 1, "
                                       ":name)"));
  for (int a = 1; a <= kAlbums; ++a)
    album.Row({{"id", a}, {"name", QStringLiteral("Album %1").arg(a, 3, 10, QLatin1Char('0'))}});
  album.Finish();
  TBulkInsert alLink(db, QStringLiteral("insert into al_assoc (parentid, childid, volgnr, oms) values (:album, :photo, "
                                        ":nr, '')"));
  // Album 1 takes every 20th photo: 5,000 photos spread over all batches.
  for (int i = 0; i < kBigAlbumPhotos; ++i)
    alLink.Row({{"album", 1}, {"photo", 1 + i * (kPhotos / kBigAlbumPhotos)}, {"nr", i}});
  for (int a = 2; a <= kAlbums; ++a)
    for (int i = 0; i < kSmallAlbumPhotos; ++i)
      alLink.Row({{"album", a}, {"photo", 1 + (a * 997 + i * 131) % kPhotos}, {"nr", i}});
  alLink.Finish();
  // Update or insert, so a marker row left by an earlier build is replaced, not duplicated.
  db.Execute(QStringLiteral("update or insert into systeem (systeemkey, txtvalue) values ('BenchShape', %1) "
                            "matching (systeemkey)")
                 .arg(QuotedStr(kShape)));
}

// Reuses the file unless --rebuild is given, the file is missing, or its marker differs. An
// EDatabaseError while reading the marker also leads to a rebuild; other exceptions propagate to
// main. The connection's scope ends inside the try, before the file is removed.
QString CachedArchive(const TOptions& options) {
  QDir().mkpath(options.Data);
  const QString path = QDir(options.Data).filePath(QStringLiteral("browse-100k.adb"));
  if (!options.Rebuild && QFileInfo::exists(path)) {
    try {
      TFbDatabase db;
      db.Open(path, TDbCredentials::FromEnvironment());
      if (TFbQuery::SingleValue(db, QStringLiteral("select txtvalue from systeem where systeemkey = 'BenchShape'"))
              .toString() == kShape)
        return path;
    } catch (const EDatabaseError&) {
      // Unreadable: built again below.
    }
  }
  QFile::remove(path);
  QElapsedTimer timer;
  timer.start();
  std::printf("building %s ...\n", qPrintable(path));
  // Flushed so the message shows before the long build starts.
  std::fflush(stdout);
  FillArchive(path);
  std::printf("built in %.1f s\n", double(timer.elapsed()) / 1000.0);
  return path;
}

// --- isql-fb -------------------------------------------------------------------------------------

// --- the program's side ----------------------------------------------------------------------------

struct TCase {
  // Item and Id name the selection the browser opens on. ProgramMs, Rows and Statement are filled
  // in by Run.
  const char* Name;
  const char* Item;
  int Id;
  int ExpectedRows;  // -1: whatever the keyword has
  QString Statement;
  double ProgramMs = 0;
  int Rows = 0;
};

// Answers milliseconds, measured at nanosecond resolution.
double TimeNs(const std::function<void()>& work) {
  QElapsedTimer timer;
  timer.start();
  work();
  return double(timer.nsecsElapsed()) / 1e6;
}

void Run(const TOptions& options) {
  const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
  // Checked before the archive is built, so a missing tool fails without waiting for the build.
  if (isql.isEmpty()) Fail(QStringLiteral("isql-fb not found on PATH"));
  const QString archive = CachedArchive(options);
  QTemporaryDir work;
  if (!work.isValid()) Fail(QStringLiteral("no temporary folder"));
  // Column widths go to a settings file of the run's own.
  TMemorySecretStore secrets;
  // Settings go to a file inside the temporary folder, and secrets are kept in memory.
  TApplicationSettings settings(work.filePath(QStringLiteral("quill4.asf")), &secrets);

  // Batch 500 holds 100 photos and album 1 holds 5000. A keyword's count follows from the link
  // formula, so -1 skips its check.
  TCase cases[] = {{"photo browser, one batch", "Year/batch", 500, 100, {}},
                   {"photo browser, one album", "Album", 1, kBigAlbumPhotos, {}},
                   {"photo browser, one keyword", "Keyword", 42, -1, {}}};
  double viewerMs = 0, viewerRowsMs = 0, windowRowsMs = 0;
  int windowRows = 0;
  QString viewerStatement;
  {
    TFbDatabase db;
    db.Open(archive, TDbCredentials::FromEnvironment());
    for (TCase& c : cases) {
      // Best runs the lambda once to warm up, then options.Runs more times. Each call builds a
      // fresh controller.
      c.ProgramMs = Best(options.Runs, [&] {
        // The window is open on the selection (its value list filled); a refresh fills it.
        TBrowseController browser(db, BrowserDefinition(TBrowserType::Fotos), &settings);
        // The browser opens with page size 0 and gets the default page size only afterwards. Only
        // Refresh and FetchMore(-1) are inside the timing; setting up the controller is not.
        browser.SetPageSize(0);
        browser.Start();
        if (!browser.OpenOn(QLatin1String(c.Item), QString::number(c.Id))) Fail(QStringLiteral("no item ") + c.Item);
        browser.SetPageSize(TBrowseController::kDefaultPageSize);
        const double ms = TimeNs([&] {
          browser.Refresh();
          browser.FetchMore(-1);
        });
        c.Rows = browser.Rows().Count();
        c.Statement = browser.Statement();
        return ms;
      });
      // Rows are counted after FetchMore(-1), so a case passes only if the timed work delivered
      // the expected number of rows.
      if (c.ExpectedRows >= 0 && c.Rows != c.ExpectedRows)
        Fail(QStringLiteral("%1: %2 rows, expected %3").arg(QLatin1String(c.Name)).arg(c.Rows).arg(c.ExpectedRows));
    }

    // The viewer on the big album: its first screen of rows, then their thumbnails decoded, from a cold
    // thumbnail cache.
    viewerMs = Best(options.Runs, [&] {
      // A new loader on each run keeps its thumbnail cache cold.
      TBrowseController viewer(db, BrowserDefinition(TBrowserType::FotoViewer), &settings);
      viewer.SetPageSize(0);
      viewer.Start();
      viewer.OpenOn(QStringLiteral("Album"), QStringLiteral("1"));
      viewer.SetPageSize(kFirstScreen);
      TThumbnailLoader loader(db);
      int shown = 0;
      QEventLoop loop;
      // Counts only non-null images. Idle quits the loop.
      QObject::connect(&loader, &TThumbnailLoader::ThumbnailReady, [&](int, const QImage& image, const QString&) {
        if (!image.isNull()) ++shown;
      });
      QObject::connect(&loader, &TThumbnailLoader::Idle, &loop, &QEventLoop::quit);
      const double ms = TimeNs([&] {
        viewer.Refresh();
        std::vector<int> ids = viewer.Rows().Ids();
        loader.Request(QList<int>(ids.begin(), ids.end()));
        // The loop is entered only when requests are pending, so a loader that is already idle
        // cannot leave it waiting.
        if (loader.Pending() > 0) loop.exec();
      });
      if (shown != kFirstScreen) Fail(QStringLiteral("viewer showed %1 thumbnails").arg(shown));
      // Kept for the window list and for the isql-fb scripts below, so those must run after this.
      viewerStatement = viewer.Statement();
      return ms;
    });
    // Rows alone, with no thumbnails, to compare with isql-fb fetching the same first 50 rows.
    viewerRowsMs = Best(options.Runs, [&] {
      TBrowseController viewer(db, BrowserDefinition(TBrowserType::FotoViewer), &settings);
      viewer.SetPageSize(0);
      viewer.Start();
      viewer.OpenOn(QStringLiteral("Album"), QStringLiteral("1"));
      viewer.SetPageSize(kFirstScreen);
      return TimeNs([&] { viewer.Refresh(); });
    });
    // The viewer window's own list: every row of the album as image items, a page at a time.
    windowRowsMs = Best(options.Runs, [&] {
      return TimeNs([&] {
        TImageRows rows(db);
        // Read 200 rows at a time: the 5000 rows of album 1 take 25 fetches.
        rows.Open(viewerStatement, 0, false);
        windowRows = 0;
        while (!rows.AtEnd()) windowRows += int(rows.FetchMore(200).size());
      });
    });
    if (windowRows != kBigAlbumPhotos) Fail(QStringLiteral("viewer window listed %1 photos").arg(windowRows));
  }  // the embedded engine locks the file: isql-fb runs after our connection is closed

  // The start-up cost of isql-fb with a trivial statement, taken off each later isql-fb time.
  const double isqlStart = Best(options.Runs, [&] {
    return RunIsql(isql,
                   IsqlArguments(WriteScript(work.filePath("start.sql"), {"select 1 from rdb$database"}), archive));
  });
  auto isqlNet = [&](const QString& name, const QString& statement) {
    const QStringList arguments = IsqlArguments(WriteScript(work.filePath(name), {statement}), archive);
    // The net time is floored at 0.001 ms, so the ratios below never divide by zero or go
    // negative.
    return std::max(Best(options.Runs, [&] { return RunIsql(isql, arguments); }) - isqlStart, 0.001);
  };
  // The first screen's rows: the same statement, its first 50 rows.
  QString firstScreen = viewerStatement;
  // Replaces the statement's first six characters, its SELECT, with SELECT FIRST 50, so isql-fb
  // fetches only the viewer's first screen.
  firstScreen.replace(0, 6, QStringLiteral("SELECT FIRST %1").arg(kFirstScreen));

  std::printf("\narchive: %s\n%d photos, %d batches, %d albums, %d keywords; best of %d runs after one warm-up\n",
              qPrintable(archive), kPhotos, kBatches, kAlbums, kKeywords, options.Runs);
  std::printf("isql-fb start-up (select 1), taken off every isql-fb time: %.1f ms\n\n", isqlStart);
  std::printf("  %-34s %7s %12s %12s %8s\n", "", "rows", "program ms", "isql-fb ms", "ratio");
  bool rowsOk = true;
  int index = 0;
  for (const TCase& c : cases) {
    const double net = isqlNet(QStringLiteral("case%1.sql").arg(index++), c.Statement);
    // Stays true only if every browser case is within twice the net isql-fb time.
    rowsOk = rowsOk && c.ProgramMs <= 2 * net;
    std::printf("  %-34s %7d %12.1f %12.1f %8.2f\n", c.Name, c.Rows, c.ProgramMs, net, c.ProgramMs / net);
  }
  const double firstNet = isqlNet(QStringLiteral("first.sql"), firstScreen);
  std::printf("  %-34s %7d %12.1f %12.1f %8.2f\n", "viewer album: first 50 rows", kFirstScreen, viewerRowsMs, firstNet,
              viewerRowsMs / firstNet);
  std::printf("  %-34s %7d %12.1f %12.1f %8.2f\n", "viewer album: 50 thumbnails shown", kFirstScreen, viewerMs,
              firstNet, viewerMs / firstNet);
  // isql-fb runs the viewer statement as TImageRows::WithoutThumbnails rewrites it.
  const double windowNet = isqlNet(QStringLiteral("window.sql"), TImageRows::WithoutThumbnails(viewerStatement));
  std::printf("  %-34s %7d %12.1f %12.1f %8.2f\n", "viewer window: album rows", windowRows, windowRowsMs, windowNet,
              windowRowsMs / windowNet);
  std::printf("\nstatements (isql-fb -q -ch UTF8 -i script.sql ARCHIVE):\n");
  for (const TCase& c : cases) std::printf("  %s;\n", qPrintable(c.Statement));
  std::printf("  %s;\n", qPrintable(firstScreen));
  std::printf("  %s;\n", qPrintable(TImageRows::WithoutThumbnails(viewerStatement)));
  std::printf("\nrows within 2x of isql-fb: %s\n", rowsOk ? "yes" : "no");
  // The thumbnail run counts as fast enough within three times the net isql-fb time for the first
  // 50 rows.
  std::printf("first 50 thumbnails within 3x of fetching those rows: %s\n", viewerMs <= 3 * firstNet ? "yes" : "no");
}

}  // namespace

// Any std::exception, EBenchFailure included, is printed and gives exit code 1.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    Run(ParseOptions(app.arguments()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_browse: %s\n", e.what());
    return 1;
  }
  return 0;
}
