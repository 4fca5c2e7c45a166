// Loads the photos of one large batch (with their keyword links and copies) row by row and in
// bulk, and compares both with isql-fb running the bulk path's statements on the same archive.
//
//   bench_collection_load [--photos N] [--runs N]

#include "bench_support.h"
#include "catalogue/catalogue.h"
#include "catalogue/film.h"
#include "catalogue/foto.h"
#include "store/archive_factory.h"
#include "store/dm_main.h"
#include "store/persistence.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

namespace {

using namespace bench;

// The ids of the one category, series and batch the fill writes. Every photo row points at
// kBatchId, and the isql statements filter on the same id.
constexpr int kCategoryId = 1;
constexpr int kSeriesId = 1;
constexpr int kBatchId = 1;
// Keyword ids run from 1 to 300. The link formula maps every photo into that range with a modulo,
// so no link can point past the last keyword row.
constexpr int kKeywords = 300;
// The expected link total is photos times this, e.g. 10000 photos give 30000 links.
constexpr int kLinksPerPhoto = 3;
// Copies come out as photos / kCopyEvery with integer division, e.g. 10000 photos give 1000 copies
// and 25 photos give 2.
constexpr int kCopyEvery = 10;  // every 10th photo has one copy

// The prefix of every stored path: raw files, shown files and edited copies all sit below it.
const QString kBatchFolder = QStringLiteral("/home/photographer/Pictures/2023/2023-06 Coast and dunes");

// These defaults hold when a flag is absent.
struct TOptions {
  int Photos = 10000;
  int Runs = 5;
};

// Starts at index 1 to skip the program name. Each flag consumes the argument after it. A repeated
// flag keeps its last value.
TOptions ParseOptions(const QStringList& args) {
  TOptions options;
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    int* target = arg == QLatin1String("--photos") ? &options.Photos
                  : arg == QLatin1String("--runs") ? &options.Runs
                                                   : nullptr;
    bool ok = false;
    // The value is parsed only when a known flag has a following argument; otherwise ok stays
    // false. An unknown argument, a missing value, a non-number or a value below 1 all end in the
    // usage failure.
    const int value = target && i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
    if (!target || !ok || value < 1) Fail(QStringLiteral("usage: bench_collection_load [--photos N] [--runs N]"));
    *target = value;
    // Skips the value just consumed, so it is not read as a flag.
    ++i;
  }
  return options;
}

// The template the build puts next to the program; built here when the program runs elsewhere.
QString TemplatePath(const QTemporaryDir& work) {
  // The build's template next to the executable is preferred when it exists.
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(quill::store::TemplateFileName);
  if (QFileInfo::exists(beside)) return beside;
  // A template built here lives in the temporary folder and goes away with it.
  const QString built = work.filePath(QStringLiteral("template.adb"));
  quill::store::BuildArchive(built);
  return built;
}

// --- the archive ---------------------------------------------------------------------------------

void Insert(TFbQuery& q, const std::vector<std::pair<QString, QVariant>>& values) {
  // Binds each named value in list order and then runs the statement once.
  for (const auto& [name, value] : values) q.SetParam(name, value);
  q.Execute();
}

// One transaction and one prepared statement per table: filling stays a small part of the run.
void FillArchive(const QString& path, int photos) {
  TFbDatabase db;
  db.Open(path, TDbCredentials::FromEnvironment());
  db.StartTransaction();
  // Fixed timestamps keep the filled rows the same on every run; photo times are derived from
  // shot.
  const QDateTime stamp(QDate(2023, 7, 2), QTime(21, 14, 5));
  const QDateTime shot(QDate(2023, 6, 17), QTime(9, 30, 0));

  TFbQuery category(db, QStringLiteral("insert into categorie (categorieid, categorie, fDateTime) "
                                       "values (:id, :name, :stamp)"));
  Insert(category, {{"id", kCategoryId}, {"name", QStringLiteral("Travel")}, {"stamp", stamp}});
  TFbQuery series(db, QStringLiteral("insert into reportage (reportageId, categorie, omschrijving, locatie, "
                                     "periodeVan, periodeTot, fDateTime) "
                                     "values (:id, :category, :text, :place, :from, :to, :stamp)"));
  Insert(series, {{"id", kSeriesId},
                  {"category", kCategoryId},
                  {"text", QStringLiteral("Coast and dunes, early summer")},
                  {"place", QStringLiteral("North coast")},
                  {"from", shot},
                  {"to", shot.addDays(14)},
                  {"stamp", stamp}});
  TFbQuery batch(db, QStringLiteral("insert into film (filmid, filmtype, filmmerk, reportageid, jaar, maand, "
                                    "omschrijving, filedirectory, volgnr, datum, asa, fDateTime) values (:id, 1, 1, "
                                    ":series, '2023', '06', :text, :folder, '017', :date, '100', :stamp)"));
  Insert(batch, {{"id", kBatchId},
                 {"series", kSeriesId},
                 {"text", QStringLiteral("Two weeks along the coast: beaches, dunes, harbours")},
                 {"folder", kBatchFolder},
                 {"date", shot},
                 {"stamp", stamp}});

  TFbQuery keyword(db, QStringLiteral("insert into keywords (keywordid, keyword, fDateTime) values (:id, :k, :stamp)"));
  // Keyword texts are zero-padded to three digits, e.g. k = 7 gives "keyword 007".
  for (int k = 1; k <= kKeywords; ++k)
    Insert(keyword, {{"id", k}, {"k", QStringLiteral("keyword %1").arg(k, 3, 10, QLatin1Char('0'))}, {"stamp", stamp}});

  TFbQuery photo(
      db, QStringLiteral("insert into foto (fotoid, filmid, kwaliteit, disklabel, omschrijving, fotonr, filename, "
                         "locatie, reportageid, defaultFilename, exifdate, exiftime, exifMake, exifModel, exifHeight, "
                         "exifWidth, exifIsColor, exifFlash, exifFocalLength, exifExposure, exifAperture, "
                         "exifWhiteBalance, exifColorSpace, exifISO, exifDpi, searchFilename, fDateTime, backupid, "
                         "photographer) values (:id, :batch, :quality, 'PHOTOS-2023', :text, :nr, :file, "
                         "'North coast', :series, :defaultFile, :date, :time, 'Canon', 'Canon EOS 5D Mark IV', 4480, "
                         "6720, 'Yes', 'No', :focal, :exposure, 'f/8.0', 'Auto', 'sRGB', '200', '72', :search, "
                         ":stamp, 0, 'A. Photographer')"));
  // The key goes in by the trigger's generator, as the program's own links do.
  TFbQuery link(db, QStringLiteral("insert into kw_assoc (parentid, childid) values (:photo, :keyword)"));
  TFbQuery copy(db, QStringLiteral("insert into reproducties (reproid, omschrijving, disklabel, filename, fotoid, "
                                   "fDateTime) values (:id, :text, 'PHOTOS-2023', :file, :photo, :stamp)"));
  int copies = 0;
  // Each photo gets one foto row, kLinksPerPhoto links and, on every kCopyEvery-th photo, one
  // copy. For p = 1 the linked keywords are 8, 109 and 210. The offsets 0, 101 and 202 stay apart
  // modulo 300, so the three links of a photo never repeat a keyword.
  for (int p = 1; p <= photos; ++p) {
    // e.g. p = 42 gives "IMG_00042"; the shown file is then the batch folder plus
    // "/IMG_00042.JPG".
    const QString name = QStringLiteral("IMG_%1").arg(p, 5, 10, QLatin1Char('0'));
    const QString shown = kBatchFolder + QStringLiteral("/") + name + QStringLiteral(".JPG");
    // Photos are 37 seconds apart after shot. The cast makes the multiplication 64-bit.
    const QDateTime taken = shot.addSecs(qint64(p) * 37);
    // The varying fields cycle with p: quality runs 1..5, focal length 24..70 mm, and exposure
    // 1/125, 1/250, 1/500, 1/1000 s from 125 << (p % 4). For example, p = 6 gives quality 2, "30.0
    // mm" and "1/500 s".
    Insert(photo, {{"id", p},
                   {"batch", kBatchId},
                   {"quality", p % 5 + 1},
                   {"text", QStringLiteral("Low tide near the harbour mouth, frame %1 of the morning walk").arg(p)},
                   {"nr", QStringLiteral("%1").arg(p, 3, 10, QLatin1Char('0'))},
                   {"file", kBatchFolder + QStringLiteral("/raw/") + name + QStringLiteral(".CR2")},
                   {"series", kSeriesId},
                   {"defaultFile", shown},
                   {"date", taken},
                   {"time", taken},
                   {"focal", QStringLiteral("%1.0 mm").arg(24 + p % 47)},
                   {"exposure", QStringLiteral("1/%1 s").arg(125 << (p % 4))},
                   {"search", name + QStringLiteral(".JPG")},
                   {"stamp", stamp}});
    // Three different keywords per photo, spread over the whole list.
    for (int j = 0; j < kLinksPerPhoto; ++j)
      Insert(link, {{"photo", p}, {"keyword", (p * 7 + j * 101) % kKeywords + 1}});
    if (p % kCopyEvery == 0) {
      // Copy ids are consecutive from 1, not photo ids: p = 20 gets copy id 2.
      ++copies;
      const QString file = kBatchFolder + QStringLiteral("/edited/") + name + QStringLiteral("_edit.tif");
      Insert(copy, {{"id", copies},
                    {"text", QStringLiteral("copy of ") + shown},
                    {"file", file},
                    {"photo", p},
                    {"stamp", stamp}});
    }
  }

  // The counter holds the last id handed out: new objects get ids above these rows.
  TFbQuery counter(db, QStringLiteral("update or insert into systeem (systeemkey, numvalue) values (:key, :value) "
                                      "matching (systeemkey)"));
  // Each class counter is set to the last id written. TCopy gets 0 when fewer than kCopyEvery
  // photos were filled. "update or insert ... matching" replaces a row the template may already
  // hold.
  for (const auto& [cls, last] :
       {std::pair{"TCategorie", kCategoryId}, std::pair{"TReportage", kSeriesId}, std::pair{"TFilm", kBatchId},
        std::pair{"TFoto", photos}, std::pair{"TKeyword", kKeywords}, std::pair{"TCopy", copies}})
    Insert(counter, {{"key", QString::fromLatin1(cls)}, {"value", last}});
  // All rows become visible together at this single commit.
  db.Commit();
  db.Close();
}

// --- loading ---------------------------------------------------------------------------------------

struct TCounts {
  int Photos = 0;
  int Links = 0;
  int Copies = 0;
  // The defaulted comparison checks all three counts. It is used to compare runs, both load paths,
  // the expected counts and isql's counts.
  bool operator==(const TCounts&) const = default;
  QString Text() const {
    return QStringLiteral("%1 photos, %2 keyword links, %3 copies").arg(Photos).arg(Links).arg(Copies);
  }
};

// What the load left in memory; a photo whose links or copies were left to a lazy load fails the
// run, since a later lazy load would hide the missing work from the timing.
TCounts CountsOf(TFotoCollection& photos, const char* path) {
  // Walks the loaded photos and sums what each photo holds in memory, without triggering any load.
  TCounts counts;
  TEnumerator items = photos.GetEnumerator();
  // Next returns null after the last item. Each item is taken to be a TFoto.
  while (auto* photo = static_cast<TFoto*>(items.Next())) {
    if (photo->KeywordLinks().NeedsLoad() || photo->CopyCollection().NeedsLoad())
      Fail(QStringLiteral("%1 load left photo %2 without its links or copies")
               .arg(QLatin1String(path))
               .arg(photo->Id()));
    ++counts.Photos;
    counts.Links += photo->KeywordLinks().LoadedCount();
    counts.Copies += photo->CopyCollection().LoadedCount();
  }
  return counts;
}

struct TTiming {
  // Starts at the largest double so the first timed run always replaces it. ParseOptions
  // guarantees at least one timed run.
  double BestMs = std::numeric_limits<double>::max();
  TCounts Counts;
};

// One warm-up, then the best of runs; every run loads a fresh collection.
TTiming TimeLoad(TFilm& batch, int runs, const char* path, const std::function<void(TFotoCollection&)>& load) {
  TTiming timing;
  // Runs runs + 1 times: run 0 is the warm-up. Its counts become the reference, but its time is
  // never taken. For example, --runs 5 gives six loads and the best of five.
  for (int run = 0; run <= runs; ++run) {
    // A new collection each pass, destroyed at the end of the pass, so no run reuses what an
    // earlier one loaded.
    TFotoCollection photos(&batch, QStringLiteral("filmid"));
    QElapsedTimer timer;
    timer.start();
    load(photos);
    // Only load() is timed; counting and checking happen after the reading is taken.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const TCounts counts = CountsOf(photos, path);
    // Each timed run must match the run before it, so every run after the warm-up is compared.
    if (run > 0 && counts != timing.Counts)
      Fail(QStringLiteral("%1 load gave %2, before %3").arg(QLatin1String(path), counts.Text(), timing.Counts.Text()));
    timing.Counts = counts;
    if (run > 0) timing.BestMs = std::min(timing.BestMs, ms);
  }
  return timing;
}

// --- isql-fb -------------------------------------------------------------------------------------

// What TFotoCollection and TFoto::LoadChildrenBulk run for the photos of one batch, with the
// batch id written in (isql has no parameters). The keyword list itself is read once per open
// archive, not per collection, so it is not part of a load.
QStringList BulkStatements(const QString& collectionSelect, int batchId) {
  const QString id = QString::number(batchId);
  // Order matters: photos, links and copies come first because IsqlCounts counts exactly the first
  // three; the film lookup is run but not counted. Links and copies are reached through a join on
  // foto.filmid.
  return {
      collectionSelect,
      QStringLiteral("select k.parentid, k.childid from KW_ASSOC k join foto f on f.fotoid = k.parentid "
                     "where f.filmid = %1 order by k.associd")
          .arg(id),
      QStringLiteral("select r.* from reproducties r join foto f on f.fotoid = r.fotoid "
                     "where f.filmid = %1 order by r.reproid")
          .arg(id),
      QStringLiteral("select filmid, jaar, volgnr, maand from film where filmid in (%1)").arg(id),
  };
}

// The row counts of the statements as isql sees them, to be sure it reads what the program reads.
TCounts IsqlCounts(const QString& isql, const QString& scriptPath, const QString& archive, const QStringList& bulk) {
  QStringList counts;
  // Wraps each of the first three statements as a derived table so isql prints one number per
  // statement.
  for (int i = 0; i < 3; ++i) counts << QStringLiteral("select count(*) from (%1)").arg(bulk[i]);
  QByteArray output;
  RunIsql(isql, IsqlArguments(WriteScript(scriptPath, counts), archive), &output);
  QList<int> numbers;
  // Only lines holding nothing but digits and blanks are taken as counts.
  static const QRegularExpression number(QStringLiteral("^\\s*(\\d+)\\s*$"));
  for (const QString& line : QString::fromUtf8(output).split(QLatin1Char('\n')))
    if (const QRegularExpressionMatch m = number.match(line); m.hasMatch()) numbers << m.captured(1).toInt();
  // Exactly three numbers are required; any other count fails with isql's full output.
  if (numbers.size() != 3) Fail(QStringLiteral("unexpected isql-fb output:\n") + QString::fromUtf8(output));
  // Numbers are read in output order, matching photos, links and copies.
  return {numbers[0], numbers[1], numbers[2]};
}

// --- the session -----------------------------------------------------------------------------------

// The framework's messages, collected while the benchmark runs.
struct TMessages {
  // Installs the framework handler on construction and clears it on destruction. The lambda
  // captures this, so copying is deleted to keep the handler tied to one object.
  QStringList Texts;
  TMessages() {
    TPersistence::SetMessageHandler([this](const QString& text) { Texts << text; });
  }
  ~TMessages() { TPersistence::SetMessageHandler({}); }
  TMessages(const TMessages&) = delete;
  TMessages& operator=(const TMessages&) = delete;
};

void Open(TdmMain& main, const QStringList& messages) {
  // Failure to open reports whatever messages were collected so far.
  if (!main.OpenCurrentArchive()) Fail(QStringLiteral("cannot open the archive: ") + messages.join(QLatin1Char('\n')));
}

QString Ratio(double a, double b) {
  // Prints "-" for a zero divisor, e.g. when the isql time net of start-up is clamped to 0.
  return b > 0 ? QString::number(a / b, 'f', 2) : QStringLiteral("-");
}

}  // namespace

namespace {

void Run(const TOptions& options) {
  // isql-fb is looked up first, so a missing tool fails before any archive is built.
  const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
  if (isql.isEmpty()) Fail(QStringLiteral("isql-fb not found on PATH"));

  // QTemporaryDir removes the folder, archive and scripts when Run returns.
  QTemporaryDir work;
  if (!work.isValid()) Fail(QStringLiteral("no temporary folder"));
  const QString archive = work.filePath(QStringLiteral("bench.adb"));
  QElapsedTimer fillTimer;
  fillTimer.start();
  // The fill time covers copying or building the template as well as the inserts.
  quill::store::CopyTemplate(TemplatePath(work), archive);
  FillArchive(archive, options.Photos);
  // For 10000 photos this gives 10000 photos, 30000 links and 1000 copies.
  const TCounts expected{options.Photos, options.Photos * kLinksPerPhoto, options.Photos / kCopyEvery};
  std::printf("archive: %s (%s), filled in %.0f ms\n", qPrintable(archive), qPrintable(expected.Text()),
              double(fillTimer.elapsed()));

  // Declared before main and catalogue, so it is destroyed after them and its handler stays valid
  // while they exist.
  TMessages framework;
  QStringList& messages = framework.Texts;
  TdmMain main;
  // The archive location always resolves to the temporary archive.
  main.Callbacks().CurrentArchive = [archive] { return std::optional<TArchiveLocation>(TArchiveLocation{archive}); };
  main.Callbacks().ShowMessage = [&messages](const QString& text) { messages << text; };
  TCatalogue catalogue(main);  // the keyword master of every photo's links
  Open(main, messages);

  TTiming perRow, bulk;
  QString collectionSelect;
  {
    // The batch and both timings live in this block, so the batch object is gone before the
    // connection is closed.
    const std::unique_ptr<TFilm> batch = TPersObj::CreateLoaded<TFilm>(kBatchId);
    // The collection's own SQL text is taken, so isql runs the program's statement rather than a
    // copy of it.
    collectionSelect = TFotoCollection(batch.get(), QStringLiteral("filmid")).SelectSQL();
    // Per-row runs first, then bulk, on the same open connection.
    perRow = TimeLoad(*batch, options.Runs, "per-row", [](TFotoCollection& c) { c.LoadPerRow(); });
    bulk = TimeLoad(*batch, options.Runs, "bulk", [](TFotoCollection& c) { c.Load(); });
  }
  // Any framework or shown message during loading fails the run, even when the counts agree.
  if (!messages.isEmpty()) Fail(QStringLiteral("messages while loading:\n") + messages.join(QLatin1Char('\n')));
  if (perRow.Counts != bulk.Counts)
    Fail(QStringLiteral("per-row load gave %1, bulk load %2").arg(perRow.Counts.Text(), bulk.Counts.Text()));
  // Both paths must agree with each other and with what the fill wrote.
  if (bulk.Counts != expected)
    Fail(QStringLiteral("loads gave %1, the archive holds %2").arg(bulk.Counts.Text(), expected.Text()));

  // The embedded engine locks the file while our connection is open.
  main.Disconnect();
  const QStringList statements = BulkStatements(collectionSelect, kBatchId);
  const QString script = WriteScript(work.filePath(QStringLiteral("bulk.sql")), statements);
  // A trivial script measures isql's start-up and connect cost, which is subtracted from the raw
  // time.
  const QString empty = WriteScript(work.filePath(QStringLiteral("empty.sql")), {"select 1 from rdb$database"});
  // The counts are checked before any isql timing, so the times are only reported for runs that
  // read the same rows.
  const TCounts isqlCounts = IsqlCounts(isql, work.filePath(QStringLiteral("counts.sql")), archive, statements);
  if (isqlCounts != expected)
    Fail(QStringLiteral("isql-fb reads %1, the program %2").arg(isqlCounts.Text(), expected.Text()));
  const double isqlRaw = Best(options.Runs, [&] { return RunIsql(isql, IsqlArguments(script, archive)); });
  const double isqlStart = Best(options.Runs, [&] { return RunIsql(isql, IsqlArguments(empty, archive)); });
  // Clamped at 0: e.g. raw 40.0 ms and start-up 42.5 ms give 0, and the ratios then print "-".
  const double isqlNet = std::max(isqlRaw - isqlStart, 0.0);

  // Back as the program leaves it: the archive opens again after the outside reader.
  Open(main, messages);
  // Disconnects again so the archive is closed when Run ends.
  main.Disconnect();

  std::printf("\nstatements of the bulk load (run by isql-fb as %s %s):\n", qPrintable(isql),
              qPrintable(IsqlArguments(QStringLiteral("bulk.sql"), QStringLiteral("<archive>")).join(' ')));
  for (const QString& s : statements) std::printf("  %s;\n", qPrintable(s));
  std::printf("\n%d photos, %d keyword links, %d copies; best of %d runs after one warm-up\n", bulk.Counts.Photos,
              bulk.Counts.Links, bulk.Counts.Copies, options.Runs);
  std::printf("  %-32s %10.1f ms\n", "per-row (LoadPerRow)", perRow.BestMs);
  std::printf("  %-32s %10.1f ms\n", "bulk (Load)", bulk.BestMs);
  std::printf("  %-32s %10.1f ms\n", "isql-fb, raw", isqlRaw);
  std::printf("  %-32s %10.1f ms\n", "isql-fb, start-up (select 1)", isqlStart);
  std::printf("  %-32s %10.1f ms\n", "isql-fb, net of start-up", isqlNet);
  std::printf("  %-32s %10s\n", "per-row / isql-fb (net)", qPrintable(Ratio(perRow.BestMs, isqlNet)));
  std::printf("  %-32s %10s\n", "bulk / isql-fb (net)", qPrintable(Ratio(bulk.BestMs, isqlNet)));
  std::printf("  %-32s %10s\n", "bulk / per-row", qPrintable(Ratio(bulk.BestMs, perRow.BestMs)));
  // Needs a positive net isql time, e.g. net 30 ms with bulk 55 ms gives "yes" and bulk 61 ms
  // gives "no".
  std::printf("bulk within 2x of isql-fb: %s\n", isqlNet > 0 && bulk.BestMs <= 2 * isqlNet ? "yes" : "no");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    // Options are parsed inside the try, so usage errors take the same exit path as run failures.
    Run(ParseOptions(app.arguments()));
  } catch (const std::exception& e) {
    // Any std::exception from parsing or running ends with this prefixed message and exit status
    // 1.
    std::fprintf(stderr, "bench_collection_load: %s\n", e.what());
    return 1;
  }
  return 0;
}
