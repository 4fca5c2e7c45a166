// The catalogue's entity dialogs, the documents window and the copy dialog on
// a real archive: captions, each field's checks, what OK writes, and the
// cascades a delete through a dialog sets off.

#include "catalogue_support.h"

#include "catalogue/categorie.h"
#include "catalogue/copy.h"
#include "catalogue/document.h"
#include "catalogue/dm_foto.h"
#include "catalogue/film.h"
#include "catalogue/reportage.h"
#include "catalogue/ui/frm_categorie.h"
#include "catalogue/ui/frm_copy.h"
#include "catalogue/ui/frm_document.h"
#include "catalogue/ui/frm_documents.h"
#include "catalogue/ui/frm_film.h"
#include "catalogue/ui/frm_reportage.h"
#include "catalogue/ui/frm_website.h"
#include "catalogue/website.h"
#include "store/application_settings.h"
#include "store/archive_state.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

namespace {

using TMode = TfrmDefaultDlg::TMode;

// Puts a value into any editor the dialogs use.
void SetValue(QWidget* editor, const QString& value) {
  // A fatal assertion in a void helper ends only this helper, not the calling test. gtest still
  // marks the test as failed.
  ASSERT_NE(editor, nullptr);
  // qobject_cast yields null for any other class, so the first branch whose type matches is the
  // one that sets the value.
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setText(value);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
    memo->setPlainText(value);
  } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
    // An editable box takes free text. A fixed list selects by item text, and an unknown text
    // gives index -1, which leaves no item current.
    if (box->isEditable())
      box->setCurrentText(value);
    else
      box->setCurrentIndex(box->findText(value));
  } else {
    // Naming the widget class makes an editor kind this helper cannot handle show up in the
    // failure message.
    FAIL() << "no way to set " << editor->metaObject()->className();
  }
}

// The fixture has two categories with one series each. Summer (10) holds batches 2009/012 (20) and
// 2009/013 (21), and Birthdays (11) holds 2010/001 (22). Batches 20 and 22 hold one photo each.
// There is also one website, two documents (one with an empty link) and one location.
class EntityDialogsTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    AddCategory(1, QStringLiteral("Travel"));
    AddCategory(2, QStringLiteral("Family"));
    AddSeries(10, 1, QStringLiteral("Summer"));
    AddSeries(11, 2, QStringLiteral("Birthdays"));
    AddBatch(20, 10, QStringLiteral("2009"), QStringLiteral("012"));
    AddBatch(21, 10, QStringLiteral("2009"), QStringLiteral("013"));
    AddBatch(22, 11, QStringLiteral("2010"), QStringLiteral("001"));
    AddPhoto(30, 20, QStringLiteral("001"));
    AddPhoto(31, 22, QStringLiteral("001"));
    Exec(QStringLiteral("insert into website (websiteid, name) values (40, 'Harbour')"));
    Exec(QStringLiteral("insert into document (documentid, name, link) values (50, 'Contract', 'https://x.test/c')"));
    Exec(QStringLiteral("insert into document (documentid, name, link) values (51, 'brochure', '')"));
    Exec(QStringLiteral("insert into location values ('Ghent')"));
    // The location row was inserted with raw SQL, so the catalogue's location list is reloaded to
    // include it.
    Catalogue().Foto().Locations().Load();
    // Category in the archive state is saved here and put back in TearDown, so a value a dialog
    // writes does not carry into the next test.
    fSavedState = AppSettings().ArchiveState().Category;
  }
  void TearDown() override {
    AppSettings().ArchiveState().Category = fSavedState;
    CatalogueTest::TearDown();
  }
  int fSavedState = 0;
};

// Each case builds its dialog only when its lambda runs, and the temporary is destroyed right
// after its caption is read. A caption is the mode, the entity word and the object's text. For a
// batch that text is year, " /  " and number, with two spaces before the number, and the expected
// string must match it exactly. A New dialog without an object leaves nothing after the colon.
TEST_F(EntityDialogsTest, CaptionsNameModeEntityAndObject) {
  // The dialogs receive raw pointers from these loaded objects, so the owners must outlive every
  // dialog made in the loop.
  auto batch = TPersObj::CreateLoaded<TFilm>(20);
  auto series = TPersObj::CreateLoaded<TReportage>(10);
  auto category = TPersObj::CreateLoaded<TCategorie>(1);
  auto website = TPersObj::CreateLoaded<TWebsite>(40);
  auto document = TPersObj::CreateLoaded<TDocument>(50);
  const struct {
    std::function<std::unique_ptr<TfrmDefaultDlg>()> make;
    const char* caption;
  } cases[] = {
      {[&] { return std::make_unique<TfrmFilm>(nullptr, Catalogue(), batch.get(), TMode::View); },
       "View Batch: 2009 /  012"},
      {[&] { return std::make_unique<TfrmReportage>(nullptr, Catalogue(), series.get(), TMode::Modify); },
       "Modify Series: Summer"},
      {[&] { return std::make_unique<TfrmCategorie>(nullptr, Catalogue(), category.get(), TMode::Delete); },
       "Delete Category: Travel"},
      {[&] { return std::make_unique<TfrmWebsite>(nullptr, Catalogue(), website.get(), TMode::View); },
       "View Website: Harbour"},
      {[&] { return std::make_unique<TfrmDocument>(nullptr, Catalogue(), document.get(), TMode::ModifyLimited); },
       "Modify (limited) Document: Contract"},
      {[&] { return std::make_unique<TfrmDocument>(nullptr, Catalogue(), nullptr, TMode::New); }, "New Document: "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.make()->windowTitle(), QString::fromUtf8(c.caption));
  }
}

// Each case opens a fresh New dialog, sets a single field and reads only that field's message, so
// the other empty fields do not affect the result.
TEST_F(EntityDialogsTest, EachFieldIsCheckedWithItsOwnMessage) {
  // A real folder and a real file let the passing cases of the directory and link checks pass.
  // "nowhere" and "gone.pdf" are never created.
  const QString folder = fDir.filePath(QStringLiteral("batch"));
  QDir().mkpath(folder);
  const QString file = WriteFile(fDir.filePath(QStringLiteral("notes.txt")), "n");
  using Make = std::function<std::unique_ptr<TfrmDefaultDlg>()>;
  const Make batch = [this] { return std::make_unique<TfrmFilm>(nullptr, Catalogue(), nullptr, TMode::New); };
  const Make series = [this] { return std::make_unique<TfrmReportage>(nullptr, Catalogue(), nullptr, TMode::New); };
  const Make category = [this] { return std::make_unique<TfrmCategorie>(nullptr, Catalogue(), nullptr, TMode::New); };
  const Make document = [this] { return std::make_unique<TfrmDocument>(nullptr, Catalogue(), nullptr, TMode::New); };
  const Make website = [this] { return std::make_unique<TfrmWebsite>(nullptr, Catalogue(), nullptr, TMode::New); };
  // An empty message means the field passes. A name of one space fails like an empty one, "09"
  // fails the four-digit rule, and "12a" fails the number rule. A web address is accepted as a
  // link without any file on disk.
  const struct {
    // Each case points at one of the five lambdas instead of copying it.
    const Make* make;
    const char* label;
    QString value;
    QString message;
  } cases[] = {
      {&category, "Name", "", "Category name"},
      {&category, "Name", "Sports", ""},
      {&series, "Series name", " ", "Series name"},
      {&series, "Category", "", "Select or add a category"},
      {&series, "Category", "Family", ""},
      {&batch, "Year", "", "Year"},
      {&batch, "Year", "09", "Year must have four digits"},
      {&batch, "Batch number", "", "Batch number"},
      {&batch, "Batch number", "12a", "Batch number must be a number of at most three digits"},
      {&batch, "File directory", fDir.filePath("nowhere"), "File directory not found"},
      {&batch, "File directory", folder, ""},
      {&batch, "Series", "", "Series"},
      {&document, "Name", "", "Document name"},
      {&document, "Link", fDir.filePath("gone.pdf"), "Link not found"},
      {&document, "Link", file, ""},
      {&document, "Link", "https://example.test/manual", ""},
      {&website, "Name", "", "Website name"},
  };
  for (const auto& c : cases) {
    // Many cases share one loop, so the trace adds the field label and value to any failure.
    SCOPED_TRACE(std::string(c.label) + " = '" + c.value.toStdString() + "'");
    auto dialog = (*c.make)();
    // Editor finds the field's widget by the text of its label.
    QWidget* editor = dialog->Editor(QString::fromUtf8(c.label));
    SetValue(editor, c.value);
    EXPECT_EQ(dialog->FieldError(editor), c.message);
    // Only failing cases check the OK action, which must then be disabled. Passing cases leave it
    // unchecked, since other fields may still be empty.
    if (!c.message.isEmpty()) {
      EXPECT_FALSE(dialog->OkAction()->isEnabled());
    }
  }
}

// Batch 21 is 2009/013. Typing 12 collides with batch 20 in the same year, and the message shows
// that number padded to 012. Its own 13 is no clash. The free 7 is written zero-padded, so 7
// becomes 007.
TEST_F(EntityDialogsTest, ABatchNumberInUseIsRefusedAndAFreeOneIsWrittenWithThreeDigits) {
  auto batch = TPersObj::CreateLoaded<TFilm>(21);
  TfrmFilm dialog(nullptr, Catalogue(), batch.get(), TMode::Modify);
  QWidget* number = dialog.Editor(QStringLiteral("Batch number"));
  SetValue(number, QStringLiteral("12"));
  EXPECT_EQ(dialog.FieldError(number), QStringLiteral("Batch 2009 / 012 does already exist"));
  SetValue(number, QStringLiteral("13"));  // its own number
  EXPECT_EQ(dialog.FieldError(number), QString());
  SetValue(number, QStringLiteral("7"));
  // Ok returns true only when the dialog accepted its fields and wrote the object.
  ASSERT_TRUE(dialog.Ok());
  EXPECT_EQ(Value(QStringLiteral("select volgnr from film where filmid = 21")).toString(), QStringLiteral("007"));
  // The date edit showed today for the batch without a date; untouched, it writes none.
  EXPECT_EQ(Count(QStringLiteral("select count(*) from film where filmid = 21 and datum is null")), 1);
}

// Series 11 preset in the archive state makes the combo start on "Family / Birthdays", shown as
// category / series. The year starts at the current one, which has no batch in the fixture, so the
// number starts at 001.
TEST_F(EntityDialogsTest, ANewBatchTakesTheNextNumberOfItsYearAndTheLastChoices) {
  AppSettings().ArchiveState().Series = 11;
  TfrmFilm dialog(nullptr, Catalogue(), nullptr, TMode::New);
  const QString year = QString::number(QDate::currentDate().year());
  EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.Editor(QStringLiteral("Year")))->text(), year);
  EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.Editor(QStringLiteral("Batch number")))->text(), QStringLiteral("001"));
  EXPECT_EQ(qobject_cast<QComboBox*>(dialog.Editor(QStringLiteral("Series")))->currentText(),
            QStringLiteral("Family / Birthdays"));
  // Another year: its next number.
  SetValue(dialog.Editor(QStringLiteral("Year")), QStringLiteral("2009"));
  // The number is the year's highest plus one: 2009 holds 012 and 013, so 013 + 1 gives 014.
  EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.Editor(QStringLiteral("Batch number")))->text(), QStringLiteral("014"));
  SetValue(dialog.Editor(QStringLiteral("Series")), QStringLiteral("Travel / Summer"));
  SetValue(dialog.Editor(QStringLiteral("Remarks")), QStringLiteral("Beach"));
  ASSERT_TRUE(dialog.Ok()) << fShown.join('\n').toStdString();
  EXPECT_EQ(Count(QStringLiteral("select count(*) from film where jaar = '2009' and volgnr = '014' and "
                                 "reportageid = 10 and omschrijving = 'Beach'")),
            1);
  // OK stores the chosen series, 10, as the last choice for the next new batch.
  EXPECT_EQ(AppSettings().ArchiveState().Series, 10);
  // After a successful OK the dialog shows the written batch in View mode.
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("View Batch: 2009 /  014"));
}

TEST_F(EntityDialogsTest, SeriesDialogWritesItsFieldsAndAddsCategoriesAndLocations) {
  TfrmReportage dialog(nullptr, Catalogue(), nullptr, TMode::New);
  // The hook stands in for running the category dialog: it fills Name, presses OK and returns a
  // QDialog result code.
  dialog.SetRunCategoryDialog([](TfrmDefaultDlg& category) {
    SetValue(category.Editor(QStringLiteral("Name")), QStringLiteral("Nature"));
    return category.Ok() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  SetValue(dialog.Editor(QStringLiteral("Series name")), QStringLiteral("Autumn"));
  // The category made through the hook becomes the current item of the Category combo.
  dialog.NewCategory();
  auto* category = qobject_cast<QComboBox*>(dialog.Editor(QStringLiteral("Category")));
  EXPECT_EQ(category->currentText(), QStringLiteral("Nature"));
  SetValue(dialog.Editor(QStringLiteral("Location")), QStringLiteral("Bruges"));
  ASSERT_TRUE(dialog.Ok()) << fShown.join('\n').toStdString();
  // Object is the series the dialog created, and its id exists only after the write.
  const int id = dialog.Object()->Id();
  EXPECT_EQ(Value(QStringLiteral("select omschrijving from reportage where reportageid = %1").arg(id)).toString(),
            QStringLiteral("Autumn"));
  EXPECT_EQ(Value(QStringLiteral("select c.categorie from reportage r join categorie c on c.categorieid = r.categorie "
                                 "where r.reportageid = %1")
                      .arg(id))
                .toString(),
            QStringLiteral("Nature"));
  EXPECT_TRUE(Catalogue().Foto().Locations().Contains(QStringLiteral("Bruges")));
  // A count of exactly 1 shows the unknown location was added once, to both the table and the
  // loaded list.
  EXPECT_EQ(Count(QStringLiteral("select count(*) from location where locationoms = 'Bruges'")), 1);
  // A new series runs from today until today.
  EXPECT_EQ(static_cast<TReportage*>(dialog.Object())->PeriodFrom().date(), QDate::currentDate());
}

// A YesToAll answer is remembered by the dialog, so the second Execute on the same dialog deletes
// without asking again. The two deletes take all three batches and both photos but leave both
// categories.
TEST_F(EntityDialogsTest, DeletingTwoSeriesWithYesToAllTakesTheirBatchesAndPhotos) {
  auto summer = TPersObj::CreateLoaded<TReportage>(10);
  auto birthdays = TPersObj::CreateLoaded<TReportage>(11);
  TfrmReportage dialog(nullptr, Catalogue(), summer.get(), TMode::View);
  int asked = 0;
  dialog.SetQuestion([&](const QString& text) {
    ++asked;
    // The question text has two spaces after the series name.
    EXPECT_EQ(text, QStringLiteral("Series Summer  will be deleted"));
    return TfrmDefaultDlg::TAnswer::YesToAll;
  });
  // Execute reuses the one dialog for another object and mode, and returns Accepted when the
  // delete went through.
  EXPECT_EQ(dialog.Execute(summer.get(), TMode::Delete), int(QDialog::Accepted));
  EXPECT_EQ(dialog.Execute(birthdays.get(), TMode::Delete), int(QDialog::Accepted));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from reportage")), 0);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from film")), 0);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from foto")), 0);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from categorie")), 2);
}

// In Modify mode a document added, edited or deleted through the window is written to the document
// table at once. Its association row in sed_assoc is written only when the owning series dialog is
// confirmed.
TEST_F(EntityDialogsTest, DocumentsOfASeriesAreAddedEditedAndDeletedThenSavedWithIt) {
  auto series = TPersObj::CreateLoaded<TReportage>(10);
  TfrmReportage owner(nullptr, Catalogue(), series.get(), TMode::Modify);
  // The window gets the owning dialog as parent, the series and that series's document list.
  TfrmDocuments window(&owner, Catalogue(), *series, series->Documents());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Summer - documents"));
  EXPECT_FALSE(window.BrowseMode());
  const QString manual = WriteFile(fDir.filePath(QStringLiteral("manual.pdf")), "%PDF");
  // The document dialog as the user fills it.
  QString name = QStringLiteral("Manual");
  // The hook replaces running the document dialog. It binds the document and mode first. A Delete
  // answers Yes and deletes, and any other mode types the current name and the manual's path and
  // presses OK.
  window.SetRunDialog([&](TfrmDefaultDlg& dialog, TPersObj* document, TMode mode) {
    dialog.SetObject(document, mode);
    if (mode == TMode::Delete) {
      dialog.SetQuestion([](const QString&) { return TfrmDefaultDlg::TAnswer::Yes; });
      return dialog.DeleteObject() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    }
    SetValue(dialog.Editor(QStringLiteral("Name")), name);
    SetValue(dialog.Editor(QStringLiteral("Link")), manual);
    return dialog.Ok() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  // Add returns the new document, or null when the dialog is rejected.
  TDocument* added = window.Add();
  ASSERT_NE(added, nullptr);
  name = QStringLiteral("Atlas");
  TDocument* atlas = window.Add();
  ASSERT_NE(atlas, nullptr);
  ASSERT_EQ(window.List()->topLevelItemCount(), 2);
  // The list is sorted by name, so Atlas comes before Manual. Column 1 holds the link.
  EXPECT_EQ(window.List()->topLevelItem(0)->text(0), QStringLiteral("Atlas"));  // alphabetical
  EXPECT_EQ(window.List()->topLevelItem(1)->text(1), manual);
  // Two fixture documents plus two added ones gives 4.
  EXPECT_EQ(Count(QStringLiteral("select count(*) from document")), 4);
  // Links wait for the series.
  EXPECT_EQ(Count(QStringLiteral("select count(*) from sed_assoc")), 0);

  window.Select(added);
  name = QStringLiteral("Manual v2");
  // Edit runs the hook on the selected document, and the new name reaches the table at once.
  window.Edit();
  EXPECT_EQ(Value(QStringLiteral("select name from document where documentid = %1").arg(added->Id())).toString(),
            QStringLiteral("Manual v2"));
  window.Select(atlas);
  ASSERT_TRUE(window.Delete());
  EXPECT_EQ(window.List()->topLevelItemCount(), 1);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from document where name = 'Atlas'")), 0);

  // Only Manual v2 is left in the series's list, so the owner's OK writes exactly one association
  // row, linking it to series 10.
  ASSERT_TRUE(owner.Ok()) << fShown.join('\n').toStdString();
  EXPECT_EQ(
      Count(QStringLiteral("select count(*) from sed_assoc where parentid = 10 and childid = %1").arg(added->Id())), 1);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from sed_assoc")), 1);
}

// Without an owner the window browses every document, sorted with letter case ignored. Choose
// needs a selected row; row 1 is Contract, id 50.
TEST_F(EntityDialogsTest, BrowseModeListsEveryDocumentAndChoosesOne) {
  TfrmDocuments window(nullptr, Catalogue());
  EXPECT_TRUE(window.BrowseMode());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Browse all documents"));
  ASSERT_EQ(window.List()->topLevelItemCount(), 2);
  EXPECT_EQ(window.List()->topLevelItem(0)->text(0), QStringLiteral("brochure"));  // letter case ignored
  EXPECT_FALSE(window.Choose());                                                   // nothing selected
  window.List()->topLevelItem(1)->setSelected(true);
  EXPECT_TRUE(window.Choose());
  ASSERT_NE(window.Chosen(), nullptr);
  EXPECT_EQ(window.Chosen()->Id(), 50);
  // A successful Choose leaves the dialog's result at Accepted.
  EXPECT_EQ(window.result(), int(QDialog::Accepted));
}

// The non-image file gets a text message in the preview, and the JPEG gets a pixmap scaled to a
// longer side of 256. The dialog lives in its own scope, so the copy's fields are checked after it
// is destroyed. The third constructor argument selects the New or Modify caption.
TEST_F(EntityDialogsTest, CopyDialogPreviewsTheFileAndWritesItsFields) {
  const QString jpeg = CameraJpeg(QStringLiteral("Canon_40D.jpg"), fDir.filePath(QStringLiteral("copies")));
  const QString text = WriteFile(fDir.filePath(QStringLiteral("copies/readme.txt")), "not a picture");
  TCopy copy;
  {
    TfrmCopy dialog(nullptr, copy, true);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New copy"));
    EXPECT_FALSE(dialog.OkButton()->isEnabled());  // no file yet
    // SetChooseFile replaces the file picker. The lambda ignores its argument and returns the path
    // to use.
    dialog.SetChooseFile([&](const QString&) { return text; });
    dialog.SelectPicture();
    EXPECT_EQ(dialog.Preview()->text(), QStringLiteral("Image [%1] cannot be displayed").arg(text));
    dialog.SetChooseFile([&](const QString&) { return jpeg; });
    dialog.SelectPicture();
    EXPECT_TRUE(dialog.Preview()->text().isEmpty());
    EXPECT_FALSE(dialog.Preview()->pixmap().isNull());
    // Scaling keeps the aspect ratio, so only the longer side is known to be 256.
    EXPECT_EQ(std::max(dialog.Preview()->pixmap().width(), dialog.Preview()->pixmap().height()), 256);
    dialog.DescriptionEdit()->setText(QStringLiteral("print scan"));
    ASSERT_TRUE(dialog.Ok());
  }
  EXPECT_EQ(copy.FileName(), jpeg);
  EXPECT_EQ(copy.Description(), QStringLiteral("print scan"));
  // A Modify dialog fills its file field from the copy written above.
  TfrmCopy again(nullptr, copy, false);
  EXPECT_EQ(again.windowTitle(), QStringLiteral("Modify copy"));
  EXPECT_EQ(again.FileEdit()->text(), jpeg);
}

}  // namespace
