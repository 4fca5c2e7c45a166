/*
 * Gives photos that have a file but no thumbnail their photo information and thumbnail again, and
 * brings the id bookkeeping in SYSTEEM and the link-table generators past the highest keys in use.
 * RepairThumbnails picks the photos and finds each file, through the locator when the file has
 * moved. It then reads the photo's information, calls RenewThumbnail and saves the photo.
 * RepairSystem walks the two fixed tables below. Both report through fStatus and Step, which hands
 * fStatus to the caller's callback once per step.
 */
#include "backup/dm_repair.h"

#include "catalogue/foto.h"
#include "common/file_locator.h"
#include "common/log.h"
#include "common/vx_files.h"
#include "imaging/foto_image.h"
#include "imaging/graphics_format_collection.h"
#include "imaging/raw_develop.h"
#include "imaging/raw_reader.h"
#include "intake/exif_columns.h"
#include "store/dm_main.h"

#include <QTemporaryDir>

#include <array>

namespace {

// One counter row of SYSTEEM: the class name is its key, and the table and key column give the
// highest id in use.
struct TCounter {
  const char* ClassName;
  const char* Table;
  const char* Key;
};

// These 18 entries and the 6 link tables below are the system repair's steps; kSystemSteps in the
// header must stay their sum, 24.
constexpr std::array<TCounter, 18> kCounters = {{
    {"TAlbum", "favorieten", "favorietid"},
    {"TAlbumCategory", "favcat", "favcatid"},
    {"TBackup", "Backup", "id"},
    {"TBackupFile", "BackupFile", "id"},
    {"TCategorie", "Categorie", "categorieid"},
    {"TDocument", "Document", "documentid"},
    {"TFilm", "Film", "filmid"},
    {"TFilmMerk", "FilmMerk", "merkid"},
    {"TFilmOrder", "FilmOrder", "filmorderid"},
    {"TFilmType", "FilmType", "typeid"},
    {"TFoto", "Foto", "fotoid"},
    {"TKeyword", "Keywords", "keywordid"},
    {"TKlant", "Klant", "klantid"},
    {"TKlantOrder", "KlantOrder", "klantorderid"},
    {"TPrintOrder", "PrintOrder", "orderid"},
    {"TReportage", "Reportage", "reportageid"},
    {"TCopy", "Reproducties", "reproid"},
    {"TWebsite", "Website", "websiteid"},
}};

// Each table's generator is named GEN_<table>_ID in upper case and is set past the table's
// max(associd).
constexpr std::array<const char*, 6> kLinkTables = {"AL_ASSOC",  "KW_ASSOC",  "FOD_ASSOC",
                                                    "FID_ASSOC", "POK_ASSOC", "SED_ASSOC"};

}  // namespace

TDmRepair::TDmRepair(TdmMain& main) : fMain(main) {}

// Counts every photo with a null thumbnail, also those without a file name, which RepairThumbnails
// never selects, so this count can be higher than what one run can repair.
int TDmRepair::CountMissingThumbnails() {
  return TFbQuery::SingleValue(fMain.Database(), QStringLiteral("select count(*) from foto where afbeelding is null"))
      .toInt();
}

void TDmRepair::RenewThumbnail(TFoto& photo, const QString& file) {
  if (!TGraphicsFormatCollection::Instance().IsRaw(file)) {
    photo.RequestThumbnail();  // made from the default file when the photo is saved
    return;
  }
  // A RAW file: the preview the camera embedded in it, as the import takes it; developed when there
  // is none.
  QTemporaryDir work;
  const QString preview = work.filePath(QStringLiteral("preview.jpg"));
  QImage thumbnail;
  if (ExtractEmbeddedPreview(file, preview, FindPreviewProgram())) thumbnail = MakeThumbnail(preview);
  // Without an embedded preview, or when it gives no picture, the RAW file is developed and saved
  // as a JPEG at the same path, so both ways make the thumbnail from one file.
  if (thumbnail.isNull()) {
    TRawReader reader(file);
    if (reader.Develop() && SavePicture(reader.Image(), preview, "jpeg", kDevelopedJpegQuality))
      thumbnail = MakeThumbnail(preview);
  }
  // Both ways failed: the miss is logged and the photo's thumbnail is left as it was.
  if (thumbnail.isNull()) {
    Log(QStringLiteral("TDmRepair.RepairThumbnails"), QStringLiteral("Error: no picture in ") + file);
    return;
  }
  photo.UseThumbnail(file, thumbnail, ThumbnailToJpeg(thumbnail));
}

TDmRepair::TThumbnailTotals TDmRepair::RepairThumbnails(int maximum, bool prompt, const TProgress& progress) {
  TThumbnailTotals totals;
  // The ids are gathered first and the query is closed at the end of the block, before any photo
  // is loaded or saved.
  std::vector<int> ids;
  {
    // At most maximum rows; a negative maximum becomes 0 and selects none, and fotoid orders
    // photos that share a search name.
    TFbQuery q(fMain.Database(), QStringLiteral("select first :max fotoid from foto where filename is not null and "
                                                "afbeelding is null order by searchfilename, fotoid"));
    q.SetParam(QStringLiteral("max"), std::max(0, maximum));
    q.Open();
    while (q.Next()) ids.push_back(q.Value(0).toInt());
  }
  // Without the question, a locator of the same search that asks nobody.
  TFileLocator silent;
  // With prompt, the locator given to SetLocator or else the program-wide instance; silent lives
  // only for this run.
  TFileLocator& locator = prompt ? (fLocator ? *fLocator : TFileLocator::Instance()) : silent;
  // Ends a run on the user's cancel: the status becomes the notice and is reported once more, and
  // the answer to that step is ignored.
  const auto cancelled = [&] {
    fStatus = QStringLiteral("Cancelled by user");
    Step(progress);
    totals.Cancelled = true;
  };
  for (int id : ids) {
    auto photo = TPersObj::CreateLoaded<TFoto>(id);
    // A photo deleted after the ids were read loads with another id; it is skipped without being
    // counted and without a step.
    if (photo->Id() != id) continue;  // deleted meanwhile
    ++totals.Tried;
    fStatus = photo->DisplayText();
    QString path = photo->DefaultFileName();
    QString label = photo->DiskLabel();
    // The stored path is tried first; only a missing file goes to the locator, which searches by
    // the stored name and disk label.
    if (!vx_files::FileExists(path)) path = locator.Locate(photo->DefaultFileName(), label);
    if (path.isEmpty() || !vx_files::FileExists(path)) {
      fStatus += QStringLiteral(" - not found");
      totals.NotFound << photo->DisplayText();
      // Each photo that is tried gets exactly one Step, here or below; a photo that is not found
      // is recorded, and the loop goes on unless that step answers cancel.
      if (!Step(progress)) continue;
      cancelled();
      return totals;
    }
    // The step comes before any change, so a cancel leaves this photo untouched.
    if (Step(progress)) {
      cancelled();
      return totals;
    }
    // Compared without case, so a path found that differs only in case is not written back; any
    // other path is stored with its label.
    if (path.compare(photo->DefaultFileName(), Qt::CaseInsensitive) != 0) {
      photo->SetDefaultFileName(path);
      photo->SetDiskLabel(label);
    }
    // The photo information as the import reads it; a file without it keeps what the photo had.
    ReadExifInto(*photo, path);
    RenewThumbnail(*photo, path);
    // A failed save ends the whole run with Error set and Cancelled false; photos saved before it
    // stay saved.
    if (!photo->Save()) {
      fStatus = QStringLiteral("Error: %1 could not be saved").arg(photo->DisplayText());
      totals.Error = fStatus;
      return totals;
    }
    // Counted only when the saved photo holds a thumbnail JPEG, so a photo whose picture could not
    // be made counts as tried but not repaired.
    if (!photo->ThumbnailJpeg().isEmpty()) ++totals.Repaired;
  }
  return totals;
}

void TDmRepair::RepairSystem(const TProgress& progress) {
  TFbDatabase& db = fMain.Database();
  // A counter that is already present, matched in upper case, is left alone whatever its value. A
  // missing one starts 10 above the table's highest key: with a highest fotoid of 500 it starts at
  // 510.
  for (const TCounter& c : kCounters) {
    const QString name = QLatin1String(c.ClassName);
    fStatus = name;
    const int present =
        TFbQuery::SingleValue(
            db,
            QStringLiteral("select count(*) from systeem where upper(systeemkey) = %1").arg(QuotedStr(name.toUpper())))
            .toInt();
    if (present == 0)
      fMain.ExecSQL(QStringLiteral("insert into systeem (systeemkey, numvalue) select %1, max(%2) + 10 from %3")
                        .arg(QuotedStr(name), QLatin1String(c.Key), QLatin1String(c.Table)));
    Step(progress);
  }
  for (const char* table : kLinkTables) {
    fStatus = QLatin1String(table);
    const QVariant highest = TFbQuery::SingleValue(db, QStringLiteral("select max(associd) from %1").arg(table));
    // An empty table gives null, so the generator is set to 10; a highest associd of 57 gives 67.
    // Every generator is set, whether it was behind or not.
    const int value = (highest.isNull() ? 0 : highest.toInt()) + 10;
    fMain.ExecSQL(QStringLiteral("SET GENERATOR GEN_%1_ID TO %2").arg(QString::fromLatin1(table).toUpper()).arg(value));
    Step(progress);
  }
}
