/*
 * Builds the batch dialog. A batch is found by its year and a number of one to three digits, and
 * the number is stored padded to three digits. The year and number checks run as field checks, and
 * CheckNumber also asks the database whether another batch already holds the pair. A new batch
 * starts with the current year, the next number for that year, today's month and date, and the
 * film values saved from the last new batch; SaveObject writes these back after a new batch is
 * saved. Database errors are logged, and the dialog goes on with empty choices or without the
 * check.
 */
#include "catalogue/ui/frm_film.h"

#include "catalogue/catalogue.h"
#include "catalogue/dm_film.h"
#include "catalogue/film.h"
#include "catalogue/ui/frm_documents.h"
#include "common/log.h"
#include "store/application_settings.h"
#include "store/archive_state.h"

#include <QRegularExpression>

namespace {

const QString kWhere = QStringLiteral("TfrmFilm");

bool IsYear(const QString& text) {
  // Exactly four digits after trimming, so "98" and "19 98" fail.
  static const QRegularExpression year(QStringLiteral("^\\d{4}$"));
  return year.match(text.trimmed()).hasMatch();
}

bool IsBatchNumber(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^\\d{1,3}$"));
  return number.match(text.trimmed()).hasMatch();
}

// Numbers are three-digit texts: "7" is stored as "007".
QString BatchNumberText(const QString& text) {
  // "7" gives toInt 7, and "%.3d" makes it "007"; " 42 " becomes "042". Text that is not a number
  // is only trimmed, so "12a" stays "12a", and CheckNumber rejects it.
  return IsBatchNumber(text) ? QString::asprintf("%.3d", text.trimmed().toInt()) : text.trimmed();
}

// The series as "category / series", in the order of the category tree.
TfrmDefaultDlg::TChoices SeriesChoices(TCatalogue& catalogue) {
  // On a database error the choices appended before it are kept and the error is logged.
  TfrmDefaultDlg::TChoices choices;
  try {
    for (const TdmFilm::TCategorySeries& category : catalogue.Film().SeriesTree())
      for (const auto& [name, id] : category.Series)
        choices.append({category.Category + QStringLiteral(" / ") + name, id});
  } catch (const EDatabaseError& e) {
    Log(kWhere + QStringLiteral(".Create"), QStringLiteral("Error: ") + e.Message());
  }
  return choices;
}

template <class F>
TfrmDefaultDlg::TChoices Lookup(F&& read) {
  try {
    return read();
  } catch (const EDatabaseError& e) {
    Log(kWhere + QStringLiteral(".Create"), QStringLiteral("Error: ") + e.Message());
    return {};
  }
}

QStringList Months() {
  QStringList months;
  // Two-digit texts, "01" to "12".
  for (int m = 1; m <= 12; ++m) months << QString::asprintf("%.2d", m);
  return months;
}

}  // namespace

TfrmFilm::TfrmFilm(QWidget* parent, TCatalogue& catalogue, TFilm* object, TMode mode)
    : TfrmDefaultDlg(parent, TFilm::StaticClass(), QStringLiteral("Batch")), fCatalogue(catalogue) {
  TField& year = AddText<TFilm>(QStringLiteral("Year"), &TFilm::Year, &TFilm::SetYear).Required(QStringLiteral("Year"));
  fYear = qobject_cast<QLineEdit*>(year.Editor);
  year.Checked([this] { return IsYear(fYear->text()) ? QString() : QStringLiteral("Year must have four digits"); });
  fNumber = NewLineEdit();
  // The number is handled by hand. Load shows the stored text, store writes BatchNumberText, so
  // "7" is saved as "007", and the third lambda gives Required the raw text.
  AddField(
      QStringLiteral("Batch number"), fNumber, [this] { fNumber->setText(Film()->Number()); },
      [this] {
        const QString number = BatchNumberText(fNumber->text());
        if (number != Film()->Number()) Film()->SetNumber(number);
      },
      [this] { return fNumber->text(); })
      .Required(QStringLiteral("Batch number"))
      .Checked([this] { return CheckNumber(); });
  AddTextChoice<TFilm>(QStringLiteral("Month"), Months(), &TFilm::Month, &TFilm::SetMonth);
  AddDate<TFilm>(QStringLiteral("Date"), &TFilm::Date, &TFilm::SetDate);
  // The choices are read once, here. A series added later appears only in a dialog made after it.
  AddChoice<TFilm>(QStringLiteral("Series"), SeriesChoices(catalogue), &TFilm::ReportageId, &TFilm::SetReportageId)
      .Required(QStringLiteral("Series"));
  AddChoice<TFilm>(QStringLiteral("Brand"), Lookup([&] { return catalogue.Film().Brands(); }), &TFilm::Brand,
                   &TFilm::SetBrand);
  AddChoice<TFilm>(QStringLiteral("Type"), Lookup([&] { return catalogue.Film().Types(); }), &TFilm::FilmType,
                   &TFilm::SetFilmType);
  AddTextChoice<TFilm>(QStringLiteral("ISO"), TFilm::IsoValues(), &TFilm::Iso, &TFilm::SetIso);
  AddMemo<TFilm>(QStringLiteral("Remarks"), &TFilm::Description, &TFilm::SetDescription);
  AddFolder<TFilm>(QStringLiteral("File directory"), &TFilm::FileDirectory, &TFilm::SetFileDirectory);
  AddCommand(QStringLiteral("Docs"), [this] { ShowDocuments(); });
  SetObject(object, mode);
}

TFilm* TfrmFilm::Film() const {
  return As<TFilm>();
}

QString TfrmFilm::CheckNumber() const {
  // The format is checked first, so a bad number is reported even while the year is invalid.
  if (!IsBatchNumber(fNumber->text())) return QStringLiteral("Batch number must be a number of at most three digits");
  // Without a valid year there is no pair to look up. The Year field's own check reports that.
  if (!IsYear(fYear->text())) return {};
  // Batches are found by year and number: two with the same pair could not be told apart.
  try {
    // toInt makes "7" and "007" the same number. An id of 0 or more that belongs to another batch
    // is a clash, and the batch's own id is never one.
    const int id = fCatalogue.Film().BatchId(fYear->text().trimmed(), fNumber->text().trimmed().toInt());
    if (id >= 0 && id != Film()->Id())
      return QStringLiteral("Batch %1 / %2 does already exist")
          .arg(fYear->text().trimmed(), BatchNumberText(fNumber->text()));
  } catch (const EDatabaseError& e) {
    // On a database error the number is accepted.
    Log(kWhere + QStringLiteral(".Check"), QStringLiteral("Error: ") + e.Message());
  }
  return {};
}

std::unique_ptr<TPersObj> TfrmFilm::CreateObject() {
  auto film = TPersObj::CreateNew<TFilm>();
  const QDateTime now = QDateTime::currentDateTime();
  const TArchiveState& last = AppSettings().ArchiveState();
  film->SetYear(QString::number(now.date().year()));
  try {
    // On error the number is left as the new object had it.
    film->SetNumber(fCatalogue.Film().NextBatchNumber(film->Year()));
  } catch (const EDatabaseError& e) {
    Log(kWhere + QStringLiteral(".New"), QStringLiteral("Error: ") + e.Message());
  }
  film->SetMonth(QString::number(now.date().month()));
  film->SetDate(QDateTime(now.date(), QTime(0, 0)));
  // These values come from the archive state that SaveObject fills after each new batch.
  film->SetIso(last.FilmASA);
  film->SetBrand(last.FilmBrand);
  film->SetFilmType(last.FilmType);
  film->SetReportageId(last.Series);
  return film;
}

bool TfrmFilm::SaveObject() {
  // This is read before the base save, so it shows whether the batch was new before saving.
  const bool wasNew = Film()->IsNew();
  // A failed save changes none of the remembered values.
  if (!TfrmDefaultDlg::SaveObject()) return false;
  if (wasNew) {
    // Offered as the defaults of the next new batch.
    TArchiveState& last = AppSettings().ArchiveState();
    last.Series = Film()->ReportageId();
    last.FilmBrand = Film()->Brand();
    last.FilmType = Film()->FilmType();
    last.FilmASA = Film()->Iso();
  }
  return true;
}

void TfrmFilm::ObjectReloaded() {
  // Each reload drops the batch's document list.
  Film()->Documents().Clear();
}

void TfrmFilm::FieldChanged(TField& field) {
  // A new batch takes the next number of the year it is filed in.
  if (Mode() == TMode::New && field.Editor == fYear && IsYear(fYear->text())) {
    try {
      fNumber->setText(fCatalogue.Film().NextBatchNumber(fYear->text().trimmed()));
    } catch (const EDatabaseError& e) {
      Log(kWhere + QStringLiteral(".Year"), QStringLiteral("Error: ") + e.Message());
    }
  }
}

void TfrmFilm::ShowDocuments() {
  // The documents window works directly on the batch's own document list.
  TfrmDocuments documents(this, fCatalogue, *Film(), Film()->Documents());
  documents.exec();
  // Outside an edit nothing else would write the links.
  if (documents.Changed() && !IsEditing() && !Film()->IsNew()) Film()->Documents().Save();
}
