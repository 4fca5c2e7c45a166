// quillctl commands over the catalogue: categories, series, batches, photos,
// keywords and albums. Thin on purpose: the catalogue classes do the work.

#include "cli/model_commands.h"
#include "cli/output.h"

#include "browse/browse_controller.h"
#include "catalogue/album.h"
#include "catalogue/album_category.h"
#include "catalogue/catalogue.h"
#include "catalogue/categorie.h"
#include "catalogue/dm_album.h"
#include "catalogue/website.h"
#include "catalogue/dm_film.h"
#include "catalogue/dm_foto.h"
#include "catalogue/dm_reportage.h"
#include "catalogue/film.h"
#include "catalogue/foto.h"
#include "catalogue/global_keywords.h"
#include "catalogue/reportage.h"
#include "common/vx_files.h"
#include "imaging/graphics_format_collection.h"
#include "intake/import_controller.h"
#include "store/application_settings.h"
#include "store/dm_main.h"
#include "store/secret_store.h"

#include <QDate>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace quill::cli {
namespace {

// Every line goes through Out, so any control character in an archive or file name is written
// escaped, not sent to the terminal.
void Print(const QString& text) {
  Out(text);
}

// Rows for people (aligned columns) or for scripts (a JSON array).
class TTable {
 public:
  // Columns are fixed at construction, and each row's cells are matched to them by position.
  explicit TTable(QStringList columns) : fColumns(std::move(columns)) {}
  void Add(const QVariantList& row) { fRows << row; }
  // In JSON mode each row becomes an object keyed by column name; otherwise the columns are padded
  // to their widest cell.
  void Print(bool json) const {
    if (json) {
      QJsonArray array;
      for (const QVariantList& row : fRows) {
        QJsonObject o;
        // row.value(i) gives an empty QVariant when a row has fewer cells than there are columns,
        // so a short row does not read past its end.
        for (int i = 0; i < fColumns.size(); ++i) o.insert(fColumns[i], QJsonValue::fromVariant(row.value(i)));
        array.append(o);
      }
      // trimmed() drops the newline that toJson leaves at the end of the document.
      quill::cli::Print(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)).trimmed());
      return;
    }
    // Widths start at the caption lengths and grow to the longest cell text. For columns "id" and
    // "name" with one row {7, "Holidays"}, the widths are 2 and 8; each cell is padded to width +
    // 2, giving "id  name", and the trailing pad is trimmed away.
    QList<int> widths;
    for (const QString& c : fColumns) widths << int(c.size());
    for (const QVariantList& row : fRows)
      for (int i = 0; i < fColumns.size(); ++i) widths[i] = std::max(widths[i], int(row.value(i).toString().size()));
    auto line = [&](const QStringList& cells) {
      QString text;
      for (int i = 0; i < cells.size(); ++i) text += cells[i].leftJustified(widths[i] + 2);
      quill::cli::Print(text.trimmed());
    };
    line(fColumns);
    for (const QVariantList& row : fRows) {
      QStringList cells;
      for (int i = 0; i < fColumns.size(); ++i) cells << row.value(i).toString();
      line(cells);
    }
  }

 private:
  QStringList fColumns;
  QList<QVariantList> fRows;
};

// toInt must parse the whole text, so "12a" and "" are refused, and so is "-1". Each of these
// becomes a usage error, not a runtime error.
int IdArg(const QString& text, const char* what) {
  bool ok = false;
  const int id = text.toInt(&ok);
  if (!ok || id < 0) throw TUsageError(QStringLiteral("%1 must be a number, not \"%2\"").arg(what, text));
  return id;
}

// "--name value" options after the positional arguments.
std::optional<QString> Option(QStringList& args, const QString& name) {
  const qsizetype at = args.indexOf(name);
  if (at < 0) return std::nullopt;
  if (at + 1 >= args.size()) throw TUsageError(QStringLiteral("%1 needs a value").arg(name));
  const QString value = args[at + 1];
  args.remove(at, 2);
  return value;
}

// Called after every Option has taken its pair, so anything still in args is an argument the
// command does not accept.
void NoMore(const QStringList& args) {
  if (!args.isEmpty()) throw TUsageError(QStringLiteral("unexpected argument \"%1\"").arg(args.first()));
}

// Loads an object that must exist.
template <class T>
std::unique_ptr<T> Existing(int id, const char* what) {
  // An object whose Id is not the one asked for counts as absent. That case is raised as a runtime
  // error, not as a usage error.
  auto object = TPersObj::CreateLoaded<T>(id);
  if (object->Id() != id) throw std::runtime_error(QStringLiteral("no %1 with id %2").arg(what).arg(id).toStdString());
  return object;
}

template <class T>
void SaveOrFail(T& object, const char* what) {
  // Save's false result becomes an exception, so no command goes on or prints success after a
  // failed write.
  if (!object.Save())
    throw std::runtime_error(QStringLiteral("the %1 could not be saved (see log.txt)").arg(what).toStdString());
}

template <class T>
int DeleteCommand(QStringList& args, const char* what) {
  // The display text is read before MarkDeleted, so the message can still name the object; the
  // deletion itself happens in the Save that follows.
  if (args.size() != 1) throw TUsageError(QStringLiteral("usage: ... delete ID"));
  auto object = Existing<T>(IdArg(args[0], "ID"), what);
  const QString text = object->DisplayText();
  object->MarkDeleted();
  SaveOrFail(*object, what);
  Print(QStringLiteral("Deleted %1 %2 (%3) with everything below it").arg(what).arg(object->Id()).arg(text));
  return 0;
}

int Category(TModelContext& m, QString verb, QStringList args) {
  if (verb == QLatin1String("list")) {
    NoMore(args);
    TTable t({"id", "name"});
    // Categories() yields (name, id) pairs; the table shows the id first.
    for (const auto& [name, id] : m.Catalogue.Reportage().Categories()) t.Add({id, name});
    t.Print(m.Json);
    return 0;
  }
  if (verb == QLatin1String("add")) {
    if (args.size() != 1) throw TUsageError(QStringLiteral("usage: category add NAME"));
    auto c = TPersObj::CreateNew<TCategorie>();
    c->SetName(args[0]);
    SaveOrFail(*c, "category");
    Print(QStringLiteral("Category %1: %2").arg(c->Id()).arg(c->Name()));
    return 0;
  }
  if (verb == QLatin1String("delete")) return DeleteCommand<TCategorie>(args, "category");
  throw TUsageError(QStringLiteral("usage: category list|add NAME|delete ID"));
}

int Series(TModelContext& m, QString verb, QStringList args) {
  if (verb == QLatin1String("list")) {
    // Without --category, -1 is passed to SeriesList in place of a category id.
    const std::optional<QString> category = Option(args, QStringLiteral("--category"));
    NoMore(args);
    TTable t({"id", "name"});
    for (const auto& [name, id] : m.Catalogue.Reportage().SeriesList(category ? IdArg(*category, "--category") : -1))
      t.Add({id, name});
    t.Print(m.Json);
    return 0;
  }
  if (verb == QLatin1String("add")) {
    const std::optional<QString> category = Option(args, QStringLiteral("--category"));
    const std::optional<QString> location = Option(args, QStringLiteral("--location"));
    if (args.size() != 1 || !category)
      throw TUsageError(QStringLiteral("usage: series add NAME --category ID [--location L]"));
    const int categoryId = IdArg(*category, "--category");
    // The category is loaded only to prove that it exists. The loaded object is dropped, and just
    // the id is stored.
    Existing<TCategorie>(categoryId, "category");
    auto s = TPersObj::CreateNew<TReportage>();
    s->SetName(args[0]);
    s->SetCategory(categoryId);
    if (location) s->SetLocation(*location);
    SaveOrFail(*s, "series");
    Print(QStringLiteral("Series %1: %2").arg(s->Id()).arg(s->Name()));
    return 0;
  }
  if (verb == QLatin1String("delete")) return DeleteCommand<TReportage>(args, "series");
  throw TUsageError(QStringLiteral("usage: series list [--category ID]|add NAME --category ID|delete ID"));
}

int Batch(TModelContext& m, QString verb, QStringList args) {
  if (verb == QLatin1String("list")) {
    const std::optional<QString> year = Option(args, QStringLiteral("--year"));
    NoMore(args);
    TTable t({"id", "year", "number"});
    // Without --year, every year the catalogue reports is listed. A given year is not validated,
    // so an unknown year just yields no rows.
    const QStringList years = year ? QStringList{*year} : m.Catalogue.Foto().Years();
    for (const QString& y : years)
      for (const auto& [number, id] : m.Catalogue.Foto().BatchesOfYear(y)) t.Add({id, y, number});
    t.Print(m.Json);
    return 0;
  }
  if (verb == QLatin1String("add")) {
    const std::optional<QString> series = Option(args, QStringLiteral("--series"));
    // Every option is taken before NoMore runs, so a stray argument is reported before the missing
    // --series is.
    const QString year = Option(args, QStringLiteral("--year")).value_or(QString::number(QDate::currentDate().year()));
    const std::optional<QString> description = Option(args, QStringLiteral("--description"));
    const std::optional<QString> folder = Option(args, QStringLiteral("--dir"));
    NoMore(args);
    if (!series)
      throw TUsageError(QStringLiteral("usage: batch add --series ID [--year Y] [--description T] [--dir D]"));
    // size() is checked first, so "99" gets "takes four digits". "abcd" passes the size test, and
    // IdArg reports that it is not a number. "0999" parses to 999, below 1000, and is refused.
    if (year.size() != 4 || IdArg(year, "--year") < 1000) throw TUsageError(QStringLiteral("--year takes four digits"));
    const int seriesId = IdArg(*series, "--series");
    Existing<TReportage>(seriesId, "series");
    auto b = TPersObj::CreateNew<TFilm>();
    b->SetReportageId(seriesId);
    b->SetYear(year);
    // The next number for the year is assigned first and then checked against kLastNumber, so a
    // year that has used its last number throws before anything is saved.
    b->SetNumber(m.Catalogue.Film().NextBatchNumber(year));
    if (TdmFoto::NumberValue(b->Number()) > TdmFoto::kLastNumber)
      throw std::runtime_error(QStringLiteral("the year %1 has its last batch, %2: no further batch can be numbered")
                                   .arg(year)
                                   .arg(TdmFoto::kLastNumber)
                                   .toStdString());
    // Month and date come from today even when --year names another year.
    b->SetMonth(QString::number(QDate::currentDate().month()));
    b->SetDate(QDateTime::currentDateTime());
    if (description) b->SetDescription(*description);
    // A relative --dir is resolved against the current working folder. Unlike album-category
    // --directory, the folder is not checked to exist.
    if (folder) b->SetFileDirectory(QFileInfo(*folder).absoluteFilePath());
    m.Catalogue.Film().SetDefaultLookups(*b);
    SaveOrFail(*b, "batch");
    Print(QStringLiteral("Batch %1: %2").arg(b->Id()).arg(b->DisplayText()));
    return 0;
  }
  if (verb == QLatin1String("delete")) return DeleteCommand<TFilm>(args, "batch");
  throw TUsageError(QStringLiteral("usage: batch list [--year Y]|add --series ID ...|delete ID"));
}

int Photo(TModelContext& m, QString verb, QStringList args) {
  if (verb == QLatin1String("list")) {
    // Each listed photo is loaded on its own to read its file name and keywords, so there is one
    // load per row.
    if (args.size() != 1) throw TUsageError(QStringLiteral("usage: photo list BATCHID"));
    const int batchId = IdArg(args[0], "BATCHID");
    Existing<TFilm>(batchId, "batch");
    TTable t({"id", "number", "file", "keywords"});
    for (const auto& [number, id] : m.Catalogue.Foto().PhotosOfBatch(batchId)) {
      auto photo = TPersObj::CreateLoaded<TFoto>(id);
      t.Add({id, number, photo->FileName(), photo->KeywordTexts().join(QStringLiteral("; "))});
    }
    t.Print(m.Json);
    return 0;
  }
  if (verb == QLatin1String("add")) {
    if (args.size() < 2) throw TUsageError(QStringLiteral("usage: photo add BATCHID FILE..."));
    // takeFirst leaves only the file arguments in args for both loops below.
    auto batch = Existing<TFilm>(IdArg(args.takeFirst(), "BATCHID"), "batch");
    // Every file is checked before any is added: a refused file leaves the batch as it was.
    for (const QString& file : args) {
      const QFileInfo info(file);
      if (!info.isFile()) {
        // A name that is no valid UTF-8 text arrives with replacement characters and names no file.
        if (file.contains(QChar::ReplacementCharacter))
          throw std::runtime_error(
              QStringLiteral("%1 cannot be read: its name is not valid UTF-8 text; rename the file")
                  .arg(file)
                  .toStdString());
        throw std::runtime_error(QStringLiteral("File %1 not found").arg(file).toStdString());
      }
      const auto& formats = TGraphicsFormatCollection::Instance();
      // Raw and movie files skip the NotAPicture test. Any other file must pass it, or the whole
      // command stops before any photo is added.
      if (!formats.IsRaw(file) && !formats.IsMovie(file)) {
        if (const QString why = TImportController::NotAPicture(file); !why.isEmpty())
          throw std::runtime_error(QStringLiteral("%1 is not added: %2").arg(file, why).toStdString());
      }
      // The length is measured on the absolute path, the same string that SetFileName stores
      // below.
      if (info.absoluteFilePath().size() > TFoto::kMaxPathLength)
        throw std::runtime_error(QStringLiteral("the path of %1 is longer than the archive keeps (%2 characters)")
                                     .arg(info.absoluteFilePath(), QString::number(TFoto::kMaxPathLength))
                                     .toStdString());
    }
    // If a save fails part way through, the loop stops with a runtime error, and the photos
    // already saved stay in the batch.
    for (const QString& file : args) {
      const QFileInfo info(file);
      auto photo = TPersObj::CreateNew<TFoto>();
      photo->SetFilmId(batch->Id());
      photo->SetReportageId(batch->ReportageId());
      photo->SetFileName(info.absoluteFilePath());  // also the default file; the thumbnail follows
      photo->SetDiskLabel(vx_files::VolumeLabel(info.absoluteFilePath()));
      // Numbered and written while no other program adds to the batch.
      if (!m.Catalogue.Foto().SaveNumbered(*photo)) throw std::runtime_error("the photo could not be written");
      // One substitution: a file name holding "%1" stays as it is.
      Print(QStringLiteral("Photo %1: %2 (%3, thumbnail %4x%5)")
                .arg(QString::number(photo->Id()), photo->DisplayText(), info.fileName(),
                     QString::number(photo->Thumbnail().width()), QString::number(photo->Thumbnail().height())));
    }
    return 0;
  }
  if (verb == QLatin1String("tag") || verb == QLatin1String("untag")) {
    if (args.size() < 2) throw TUsageError(QStringLiteral("usage: photo %1 PHOTOID KEYWORD...").arg(verb));
    auto photo = Existing<TFoto>(IdArg(args.takeFirst(), "PHOTOID"), "photo");
    // Keywords are applied in the order given, and a single Save at the end writes them all.
    for (const QString& keyword : args) {
      if (verb == QLatin1String("tag"))
        photo->AddKeyword(keyword);
      else
        photo->RemoveKeyword(keyword);
    }
    SaveOrFail(*photo, "photo");
    Print(
        QStringLiteral("Photo %1 keywords: %2").arg(photo->Id()).arg(photo->KeywordTexts().join(QStringLiteral("; "))));
    return 0;
  }
  if (verb == QLatin1String("delete")) return DeleteCommand<TFoto>(args, "photo");
  throw TUsageError(
      QStringLiteral("usage: photo list BATCHID|add BATCHID FILE...|tag|untag PHOTOID KEYWORD...|delete ID"));
}

int Keyword(TModelContext& m, QString verb, QStringList args) {
  if (verb != QLatin1String("list")) throw TUsageError(QStringLiteral("usage: keyword list"));
  NoMore(args);
  TTable t({"id", "keyword"});
  // SortedList yields (text, keyword) pairs. The id comes from the keyword object, and the text is
  // used as it arrives.
  for (const auto& [text, keyword] : m.Catalogue.GlobalKeywords().SortedList()) t.Add({keyword->Id(), text});
  t.Print(m.Json);
  return 0;
}

int Album(TModelContext& m, QString verb, QStringList args) {
  TdmAlbum& albums = m.Catalogue.Album();
  if (verb == QLatin1String("list")) {
    NoMore(args);
    TTable t({"id", "name"});
    for (const TIdName& a : albums.AlbumNames()) t.Add({a.Id, a.Name});
    t.Print(m.Json);
    return 0;
  }
  if (verb == QLatin1String("add")) {
    const std::optional<QString> category = Option(args, QStringLiteral("--category"));
    if (args.size() != 1) throw TUsageError(QStringLiteral("usage: album add NAME [--category ID]"));
    auto a = TPersObj::CreateNew<TAlbum>();
    a->SetName(args[0]);
    // Existing both checks that the album category exists and supplies the id that is stored.
    if (category) a->SetCategoryId(Existing<TAlbumCategory>(IdArg(*category, "--category"), "album category")->Id());
    SaveOrFail(*a, "album");
    Print(QStringLiteral("Album %1: %2").arg(a->Id()).arg(a->Name()));
    return 0;
  }
  if (verb == QLatin1String("add-photos")) {
    if (args.size() < 2) throw TUsageError(QStringLiteral("usage: album add-photos ALBUMID PHOTOID..."));
    // The album is loaded only to check that it exists; just its id is kept.
    const int albumId = Existing<TAlbum>(IdArg(args.takeFirst(), "ALBUMID"), "album")->Id();
    std::vector<int> ids;
    // Every photo is checked before any is added: a wrong id changes nothing.
    for (const QString& a : args) ids.push_back(Existing<TFoto>(IdArg(a, "PHOTOID"), "photo")->Id());
    // Duplicates are reported but are not an error. Errors are raised only after the added count
    // has been printed, so the command can fail even though some photos went in.
    const TAddToAlbumResult r = albums.AddToAlbum(ids, albumId);
    Print(QStringLiteral("Added %1 photo(s)").arg(r.Added));
    if (r.Duplicates > 0) Print(QStringLiteral("Some duplicates are ignored"));
    if (!r.Errors.isEmpty()) throw std::runtime_error(r.Errors.join(QStringLiteral("; ")).toStdString());
    return 0;
  }
  if (verb == QLatin1String("photos")) {
    if (args.size() != 1) throw TUsageError(QStringLiteral("usage: album photos ALBUMID"));
    TTable t({"position", "id", "caption", "file"});
    // Unlike the other album verbs, this one does not check that the album id exists; it lists
    // whatever AlbumPhotos returns for that id.
    for (const TAlbumPhotoItem& item : albums.AlbumPhotos(IdArg(args[0], "ALBUMID")))
      t.Add({item.Position, item.PhotoId, item.Caption, item.File});
    t.Print(m.Json);
    return 0;
  }
  if (verb == QLatin1String("delete")) return DeleteCommand<TAlbum>(args, "album");
  throw TUsageError(
      QStringLiteral("usage: album list|add NAME|add-photos ALBUMID PHOTOID...|photos ALBUMID|delete ID"));
}

int AlbumCategory(TModelContext& m, QString verb, QStringList args) {
  if (verb == QLatin1String("list")) {
    NoMore(args);
    TTable t({"id", "name", "website", "webpath"});
    // ChildCategories(-1) gives the root categories only, as the command summary says.
    for (const TCategoryListRow& c : m.Catalogue.Album().ChildCategories(-1))
      t.Add({c.Id, c.Name, c.WebsiteName, c.WebPath});
    t.Print(m.Json);
    return 0;
  }
  if (verb == QLatin1String("add")) {
    const std::optional<QString> parent = Option(args, QStringLiteral("--parent"));
    const std::optional<QString> website = Option(args, QStringLiteral("--website"));
    const std::optional<QString> directory = Option(args, QStringLiteral("--directory"));
    if (args.size() != 1)
      throw TUsageError(
          QStringLiteral("usage: album-category add NAME [--parent ID] [--website ID] [--directory DIR]"));
    auto c = TPersObj::CreateNew<TAlbumCategory>();
    c->SetName(args[0]);
    if (parent) c->SetParentId(Existing<TAlbumCategory>(IdArg(*parent, "--parent"), "album category")->Id());
    if (website) c->SetWebsiteId(Existing<TWebsite>(IdArg(*website, "--website"), "website")->Id());
    // The local root of the category's albums, as the category dialog takes it: an existing folder.
    if (directory) {
      // The directory must already be a folder. Its absolute path is stored, so a relative
      // argument is resolved against the working folder.
      if (!QFileInfo(*directory).isDir())
        throw std::runtime_error(QStringLiteral("%1 is not a folder").arg(*directory).toStdString());
      c->SetLocalDirectory(QFileInfo(*directory).absoluteFilePath());
    }
    SaveOrFail(*c, "album category");
    Print(QStringLiteral("Album category %1: %2").arg(c->Id()).arg(c->DisplayText()));
    return 0;
  }
  if (verb == QLatin1String("delete")) return DeleteCommand<TAlbumCategory>(args, "album category");
  throw TUsageError(
      QStringLiteral("usage: album-category list|add NAME [--parent ID] [--website ID] [--directory DIR]|delete ID"));
}

int Website(TModelContext& m, QString verb, QStringList args) {
  if (verb == QLatin1String("add")) {
    const std::optional<QString> host = Option(args, QStringLiteral("--host"));
    const std::optional<QString> user = Option(args, QStringLiteral("--user"));
    const std::optional<QString> dir = Option(args, QStringLiteral("--dir"));
    // removeAll takes a flag wherever it appears, even more than once, and leaves only NAME for
    // the size check below.
    const bool active = args.removeAll(QStringLiteral("--active")) > 0;
    const bool passwordFromStdin = args.removeAll(QStringLiteral("--password-stdin")) > 0;
    if (args.size() != 1 || !host)
      throw TUsageError(QStringLiteral(
          "usage: website add NAME --host HOST[:PORT] [--user U] [--password-stdin] [--dir D] [--active]"));
    auto w = TPersObj::CreateNew<TWebsite>();
    w->SetName(args[0]);
    w->SetFtpHost(*host);
    // A missing --user is stored as an empty string, as is a missing --dir below.
    w->SetUserId(user.value_or(QString()));
    // Read from standard input, never an argument: arguments show in every process list.
    if (passwordFromStdin) {
      QTextStream in(stdin);
      // readLine reads the first line of standard input without its line terminator. Empty input
      // gives an empty password.
      w->SetPassword(in.readLine());
    }
    w->SetHtmlDir(dir.value_or(QString()));
    // Passive mode is the default; only --active turns it off.
    w->SetPassiveFtp(!active);
    SaveOrFail(*w, "website");
    Print(QStringLiteral("Website %1: %2").arg(w->Id()).arg(w->Name()));
    return 0;
  }
  if (verb == QLatin1String("delete")) return DeleteCommand<TWebsite>(args, "website");
  throw TUsageError(QStringLiteral(
      "usage: website add NAME --host HOST[:PORT] [--user U] [--password-stdin] [--dir D] [--active]|delete ID"));
}

}  // namespace

// The rows a list browser shows, through the same controller as the window: what a script sees is
// what the user sees. The column widths it computes go to a settings file of its own, not the user's.
int Browse(TModelContext& m, QString definition, QStringList args) {
  // Each browser is looked up by the exact name the user gives. The names here must match those in
  // the error message below and in the usage text of ModelCommands.
  static const std::vector<std::pair<const char*, TBrowserType>> kDefinitions = {
      {"photos", TBrowserType::Fotos},       {"viewer", TBrowserType::FotoViewer}, {"batches", TBrowserType::Films},
      {"series", TBrowserType::Series},      {"albums", TBrowserType::Albums},     {"websites", TBrowserType::Websites},
      {"documents", TBrowserType::Documents}};
  const auto found = std::find_if(kDefinitions.begin(), kDefinitions.end(),
                                  [&](const auto& d) { return definition == QLatin1String(d.first); });
  if (found == kDefinitions.end())
    throw TUsageError(QStringLiteral("unknown browser \"%1\": photos, viewer, batches, series, albums, websites or "
                                     "documents")
                          .arg(definition));
  const std::optional<QString> item = Option(args, QStringLiteral("--item"));
  const std::optional<QString> value = Option(args, QStringLiteral("--value"));
  NoMore(args);
  // A value without an item has nothing to apply to, so it is refused before anything is opened.
  if (value && !item) throw TUsageError(QStringLiteral("--value needs --item"));

  // The settings live in a temporary folder with an in-memory secret store. Whatever the
  // controller writes there, such as column widths, is gone when scratch goes out of scope.
  QTemporaryDir scratch;
  TMemorySecretStore secrets;
  TApplicationSettings settings(scratch.filePath(TApplicationSettings::kFileName), &secrets);
  TBrowseController browser(m.Catalogue.Main().Database(), BrowserDefinition(found->second), &settings);
  if (item) {
    // Without --value, the item is opened on kAllValue. If the item is unknown, the error lists
    // the captions of the items that do exist, as a usage error.
    if (!browser.OpenOn(*item, value.value_or(kAllValue))) {
      QStringList captions;
      for (const auto& i : browser.Data().Items()) captions << i->Caption;
      throw TUsageError(QStringLiteral("%1 has no item \"%2\"; its items: %3")
                            .arg(definition, *item, captions.join(QStringLiteral(", "))));
    }
  } else {
    browser.Start();
    browser.Refresh();
  }
  browser.FetchMore(-1);

  const TBrowseRows& rows = browser.Rows();
  // The id column always comes first. A browser with no columns of its own gets a single caption
  // column instead.
  QStringList columns{QStringLiteral("id")};
  if (rows.Columns().empty())
    columns << QStringLiteral("caption");
  else
    for (const TBrowseColumn& column : rows.Columns()) columns << column.Caption;
  TTable table(columns);
  for (const TBrowseRow& row : rows.Rows()) {
    QVariantList cells{row.Item.Id};
    if (rows.Columns().empty())
      cells << row.Item.Caption;
    else
      for (const QString& text : row.Texts) cells << text;
    table.Add(cells);
  }
  // The caption and count lines are printed only for people, so JSON output stays a single array
  // that a script can parse.
  if (!m.Json) Print(browser.Caption());
  table.Print(m.Json);
  if (!m.Json) Print(QStringLiteral("%1: %2").arg(browser.Info().RowNoun).arg(rows.Count()));
  return 0;
}

const std::vector<TModelCommand>& ModelCommands() {
  // A function-local static, built on the first call and returned by reference afterwards. Each
  // entry holds the name, usage text, summary and handler of one command.
  static const std::vector<TModelCommand> commands = {
      {"category", "category list|add NAME|delete ID", "the categories; deleting one deletes its series", Category},
      {"series", "series list [--category ID]|add NAME --category ID [--location L]|delete ID",
       "the series; deleting one deletes its batches", Series},
      {"batch", "batch list [--year Y]|add --series ID [--year Y] [--description T] [--dir D]|delete ID",
       "the batches, numbered per year; deleting one deletes its photos", Batch},
      {"photo", "photo list BATCHID|add BATCHID FILE...|tag PHOTOID KEYWORD...|untag PHOTOID KEYWORD...|delete ID",
       "the photos of a batch; adding one makes its thumbnail", Photo},
      {"keyword", "keyword list", "the archive's keywords", Keyword},
      {"album", "album list|add NAME [--category ID]|add-photos ALBUMID PHOTOID...|photos ALBUMID|delete ID",
       "albums and the photos in them", Album},
      {"album-category", "album-category list|add NAME [--parent ID] [--website ID] [--directory DIR]|delete ID",
       "the album categories (root ones listed); a category with a website publishes its albums there", AlbumCategory},
      {"website", "website add NAME --host HOST[:PORT] [--user U] [--password-stdin] [--dir D] [--active]|delete ID",
       "the websites web albums are uploaded to by FTP (see browse websites)", Website},
      {"browse", "browse photos|viewer|batches|series|albums|websites|documents [--item ITEM --value VALUE]",
       "the rows a list browser shows, on one selection item and value (a by-id item takes the id)", Browse},
  };
  return commands;
}

}  // namespace quill::cli
