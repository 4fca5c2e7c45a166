// The small export dialogs on the offscreen platform against a settings file of their own: the image
// format frame with its chooser and editor, "Drag & drop export options", "File settings" and
// "Export selection" (the last over an archive whose photo came in through the import). Each dialog's
// picture is kept in the build folder's test-artefacts/export-dialogs.

#include "export_support.h"

#include "catalogue/foto.h"
#include "export/ui/frame_image_format.h"
#include "export/ui/frame_image_text.h"
#include "export/ui/frm_drag_drop_export.h"
#include "export/ui/frm_edit_format.h"
#include "export/ui/frm_export_selection.h"
#include "export/ui/frm_file_settings.h"
#include "export/ui/frm_format_chooser.h"
#include "store/application_settings.h"
#include "store/secret_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <stdexcept>

namespace {

// Drives the export dialogs in code, finding each widget by object name, clicking or setting it,
// and checking both the dialog's state and what a second settings object loads back from the same
// file. Covered are the image format frame with its chooser and editor, the drag-and-drop options,
// the file settings and the export selection dialog with its presets, screen fitting, text and
// copying into the archive. Child throws instead of returning null, so a renamed widget fails the
// test at once and names itself.
template <class T>
T& Child(const QWidget& parent, const QString& name) {
  T* child = parent.findChild<T*>(name);
  if (!child) throw std::runtime_error("no widget " + name.toStdString());
  return *child;
}

// The Ok button of the button box named "Buttons".
QPushButton& OkOf(const QWidget& dialog) {
  return *Child<QDialogButtonBox>(dialog, QStringLiteral("Buttons")).button(QDialogButtonBox::Ok);
}

// The dialog as the user sees it, kept for a look.
void KeepPicture(QWidget& dialog, const QString& name) {
  dialog.show();
  // Events are processed after show so the layout is in place before the grab.
  QCoreApplication::processEvents();
  // The pictures go in a sibling of the artefacts folder, created when missing.
  const QString folder = QStringLiteral(QUILLORA_ARTEFACTS "/../export-dialogs");
  QDir().mkpath(folder);
  EXPECT_TRUE(dialog.grab().save(folder + "/" + name + ".png"));
}

}  // namespace

// A settings file of the test's own, read back by a second settings object to see what was saved.
class ExportDialogTest : public ExportArchiveTest {
 protected:
  void SetUp() override {
    ExportArchiveTest::SetUp();
    // The settings file sits in a folder of its own inside the test's folder and is written by
    // fSettings.
    fFile = fDir.filePath("settings/quill4.asf");
    QDir().mkpath(fDir.filePath("settings"));
    fSettings = std::make_unique<TApplicationSettings>(fFile, &fSecrets);
  }
  // A fresh object loaded from the file sees only what the dialogs actually saved.
  std::unique_ptr<TApplicationSettings> Saved() {
    auto saved = std::make_unique<TApplicationSettings>(fFile, &fSecrets);
    saved->Load();
    return saved;
  }

  TMemorySecretStore fSecrets;
  QString fFile;
  std::unique_ptr<TApplicationSettings> fSettings;
};

TEST_F(ExportDialogTest, TheFormatFrameTakesAChosenFormatAndSavesANewOne) {
  // The formats are in the list before the frame is built, so the chooser can offer them.
  for (const TFormatObject& format : {TFormatObject{"Web", 640, 80, false}, TFormatObject{"Print", 3000, 95, false}})
    fSettings->FormatList().Add(format);
  TFrameImageFormat frame(*fSettings);
  // The values carry no format name, so the name button shows the placeholder text.
  frame.ShowValues({QString(), 800, 70, false});
  auto& name = Child<QToolButton>(frame, "FormatName");
  EXPECT_EQ(name.text(), "[select a format]");
  EXPECT_EQ(Child<QLabel>(frame, "SizeValue").text(), "800 pixels");
  EXPECT_EQ(Child<QLabel>(frame, "QualityValue").text(), "70%");

  // "Full size" turns the rest off, and on again.
  const QStringList others = {"Size", "Quality", "FormatName", "SelectFormat", "SaveFormat"};
  Child<QCheckBox>(frame, "FullSize").click();
  for (const QString& other : others) EXPECT_FALSE(Child<QWidget>(frame, other).isEnabled()) << other.toStdString();
  Child<QCheckBox>(frame, "FullSize").click();
  for (const QString& other : others) EXPECT_TRUE(Child<QWidget>(frame, other).isEnabled()) << other.toStdString();

  // Clicking the name chooses a format.
  name.click();
  TfrmFormatChooser* chooser = frame.FormatChooser();
  ASSERT_NE(chooser, nullptr);
  // "web" finds "Web", so the name match ignores case.
  ASSERT_TRUE(chooser->SelectFormat("web"));
  chooser->accept();
  EXPECT_EQ(frame.Values(), (TFormatObject{"Web", 640, 80, false}));
  EXPECT_EQ(name.text(), "Web");
  // A value changed by hand is no longer the format's.
  Child<QSlider>(frame, "Quality").setValue(75);
  EXPECT_EQ(frame.Values(), (TFormatObject{"", 640, 75, false}));
  EXPECT_EQ(name.text(), "[select a format]");

  // "Save image format": the editor shows the values; a name the list has is refused in it.
  Child<QPushButton>(frame, "SaveFormat").click();
  TFrmEditFormat* editor = frame.FormatEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Format(), (TFormatObject{"", 640, 75, false}));
  KeepPicture(*editor, "edit-format");
  // The name is trimmed and compared without regard to case, so it clashes with "Print"; accept
  // then refuses and keeps the editor open.
  Child<QLineEdit>(*editor, "Name").setText(" print ");
  editor->accept();
  EXPECT_EQ(editor->Refusal(), "Duplicate format-name: print");
  EXPECT_EQ(frame.FormatEditor(), editor);  // still open
  // A new name clears the refusal as soon as it is typed, before accept is called again.
  Child<QLineEdit>(*editor, "Name").setText("Mail");
  EXPECT_EQ(editor->Refusal(), "");
  editor->accept();
  EXPECT_EQ(name.text(), "Mail");
  // The new format was written to the settings file, so the fresh object finds it.
  const TFormatObject* saved = Saved()->FormatList().Find("mail");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(*saved, (TFormatObject{"Mail", 640, 75, false}));
}

TEST_F(ExportDialogTest, DragAndDropOptionsShowAndSaveTheSettings) {
  fSettings->SetBool(TBoolSetting::DDFullSize, false);
  fSettings->SetInteger(TIntSetting::DDSize, 1024);
  fSettings->SetInteger(TIntSetting::DDQuality, 60);
  fSettings->SetText(TTextSetting::DDFormat, "Mail");
  fSettings->SetText(TTextSetting::MailDir, fDir.filePath("mail"));
  {
    TfrmDragDropExport dialog(*fSettings);
    EXPECT_EQ(dialog.windowTitle(), "Drag & drop export options");
    EXPECT_EQ(Child<QSlider>(dialog, "Size").value(), 1024);
    EXPECT_EQ(Child<QLabel>(dialog, "SizeValue").text(), "1024 pixels");
    EXPECT_EQ(Child<QLabel>(dialog, "QualityValue").text(), "60%");
    EXPECT_EQ(Child<QToolButton>(dialog, "FormatName").text(), "Mail");
    KeepPicture(dialog, "drag-drop-export");
    // This change must not be kept, because the dialog is then cancelled.
    Child<QSlider>(dialog, "Size").setValue(500);
    dialog.reject();
  }
  EXPECT_EQ(fSettings->Integer(TIntSetting::DDSize), 1024);  // Cancel keeps them

  TfrmDragDropExport dialog(*fSettings);
  // Full size turns the size slider off and sets quality to 100.
  Child<QCheckBox>(dialog, "FullSize").click();
  EXPECT_FALSE(Child<QSlider>(dialog, "Size").isEnabled());
  EXPECT_EQ(Child<QSlider>(dialog, "Quality").value(), 100);
  EXPECT_EQ(Child<QLabel>(dialog, "QualityValue").text(), "100%");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const auto saved = Saved();
  EXPECT_TRUE(saved->Bool(TBoolSetting::DDFullSize));
  // The size slider was only turned off, so its 1024 is still saved.
  EXPECT_EQ(saved->Integer(TIntSetting::DDSize), 1024);
  EXPECT_EQ(saved->Integer(TIntSetting::DDQuality), 100);
  EXPECT_EQ(saved->Text(TTextSetting::DDFormat), "");  // full size is not the "Mail" format any more
}

TEST_F(ExportDialogTest, FileSettingsShowAndSaveTheSixSettings) {
  fSettings->SetBool(TBoolSetting::DeleteImageFileAllowed, true);
  fSettings->SetBool(TBoolSetting::EditBecomesDefault, false);
  fSettings->SetBool(TBoolSetting::FileExistsDetection, true);
  fSettings->SetText(TTextSetting::PhotoOrderApp, "/opt/order/order-app");
  fSettings->SetText(TTextSetting::BatchFileDirectory, "/home/anna/batch");
  fSettings->SetText(TTextSetting::FlickrUploader, "");
  TfrmFileSettings dialog(*fSettings);
  EXPECT_EQ(dialog.windowTitle(), "File settings");
  const struct {
    const char* Box;
    bool Checked;
  } boxes[] = {{"DeleteImageFileAllowed", true}, {"editBecomesDefault", false}, {"FileExistsDetetection", true}};
  for (const auto& [box, checked] : boxes) EXPECT_EQ(Child<QCheckBox>(dialog, box).isChecked(), checked) << box;
  EXPECT_EQ(Child<QLineEdit>(dialog, "photoorderapp").text(), "/opt/order/order-app");
  EXPECT_EQ(Child<QLineEdit>(dialog, "BatchFileDirectory").text(), "/home/anna/batch");
  KeepPicture(dialog, "file-settings");

  // Each click flips its box, so each saved value is the opposite of the one shown first.
  for (const auto& box : boxes) Child<QCheckBox>(dialog, box.Box).click();
  Child<QLineEdit>(dialog, "photoorderapp").setText("");
  // Surrounding spaces are stripped when the path is saved.
  Child<QLineEdit>(dialog, "FlickrUploader").setText("  /usr/local/bin/flickr-up ");
  dialog.accept();
  const auto saved = Saved();
  EXPECT_FALSE(saved->Bool(TBoolSetting::DeleteImageFileAllowed));
  EXPECT_TRUE(saved->Bool(TBoolSetting::EditBecomesDefault));
  EXPECT_FALSE(saved->Bool(TBoolSetting::FileExistsDetection));
  EXPECT_EQ(saved->Text(TTextSetting::PhotoOrderApp), "");
  EXPECT_EQ(saved->Text(TTextSetting::BatchFileDirectory), "/home/anna/batch");
  EXPECT_EQ(saved->Text(TTextSetting::FlickrUploader), "/usr/local/bin/flickr-up");
}

class ExportSelectionDialogTest : public ExportDialogTest {
 protected:
  // A solid picture of the given size, enough for the size and text checks.
  static QImage Picture(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 110, 90));
    return image;
  }
  void Choose(QComboBox& presets, const QString& caption) {
    const int index = presets.findText(caption);
    ASSERT_GE(index, 0) << caption.toStdString();
    presets.setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is emitted here to run the dialog's handler.
    emit presets.activated(index);
  }
};

TEST_F(ExportSelectionDialogTest, SizesFollowThePresetsTheScreenAndTheHand) {
  // Photo id -1 means no archive photo; the size slider reaches the picture's width of 4000 and
  // starts there.
  TfrmExportSelection dialog(Picture({4000, 1125}), -1, *fSettings);
  dialog.SetScreenSize({1920, 1080});
  auto& size = Child<QSlider>(dialog, "Size");
  auto& presets = Child<QComboBox>(dialog, "Presets");
  auto& adjust = Child<QCheckBox>(dialog, "AdjustToScreen");
  EXPECT_EQ(size.maximum(), 4000);
  EXPECT_EQ(size.value(), 4000);
  EXPECT_EQ(Child<QLabel>(dialog, "SizeValue").text(), "4000 pixels");
  EXPECT_EQ(Child<QSlider>(dialog, "Quality").value(), 70);
  EXPECT_EQ(Child<QLabel>(dialog, "QualityValue").text(), "70");
  EXPECT_EQ(presets.currentText(), "Custom");
  QStringList captions;
  for (int i = 0; i < presets.count(); ++i) captions << presets.itemText(i);
  EXPECT_EQ(captions, (QStringList{"Custom", "800 x 600", "1024 x 768", "1280 x 1024", "1600 x 1024", "1680 x 1050",
                                   "1920 x 1080"}));

  // A preset sets the size to its width, 1024.
  Choose(presets, "1024 x 768");
  EXPECT_EQ(dialog.ImageSize(), 1024);
  EXPECT_EQ(presets.currentText(), "1024 x 768");
  size.setValue(1100);  // by hand
  EXPECT_EQ(presets.currentText(), "Custom");

  // The picture has the shape of two screens side by side.
  Choose(presets, "800 x 600");
  // Ticking the box overrides the chosen preset, so the combo goes back to Custom; unticking
  // returns the full 4000, not the 800 of the preset.
  adjust.click();
  EXPECT_EQ(dialog.ImageSize(), 3840);
  EXPECT_EQ(presets.currentText(), "Custom");
  adjust.click();
  EXPECT_EQ(dialog.ImageSize(), 4000);

  TfrmExportSelection square(Picture({1200, 900}), -1, *fSettings);
  square.SetScreenSize({1920, 1080});
  Child<QCheckBox>(square, "AdjustToScreen").click();
  EXPECT_EQ(square.ImageSize(), 1200);  // the screen's width, but no more than the picture has
  // A preset chosen after fitting still takes over the size.
  Choose(Child<QComboBox>(square, "Presets"), "1024 x 768");
  EXPECT_EQ(square.ImageSize(), 1024);
}

TEST_F(ExportSelectionDialogTest, OkWritesTheFileWithTheTextAndKeepsTheTextForNextTime) {
  fSettings->SetText(TTextSetting::CopyrightText, "(c) Anna");
  fSettings->SetInteger(TIntSetting::ImgTextFontAlign, 0);
  TfrmExportSelection dialog(Picture({1600, 1200}), -1, *fSettings);
  QStringList informed;
  // Messages are collected here instead of being shown, so the test can read them.
  dialog.SetInform([&informed](const QString& text) { informed << text; });
  // With no photo id there is nothing to add a copy to, so the box is disabled.
  EXPECT_FALSE(Child<QCheckBox>(dialog, "AddToCopies").isEnabled());
  EXPECT_FALSE(Child<QCheckBox>(dialog, "AddToCopies").isChecked());
  auto& text = Child<QLineEdit>(dialog, "Text");
  EXPECT_EQ(text.text(), "(c) Anna");
  EXPECT_FALSE(text.isEnabled());
  EXPECT_FALSE(OkOf(dialog).isEnabled());

  Child<QCheckBox>(dialog, "UseText").click();
  EXPECT_TRUE(text.isEnabled());
  Child<QToolButton>(dialog, "Copyright").click();
  EXPECT_EQ(text.text(), "\u00A9");
  text.setText("\u00A9 Anna Berg");
  Child<QToolButton>(dialog, "Right").click();
  EXPECT_EQ(Saved()->Integer(TIntSetting::ImgTextFontAlign), 1);  // kept at once, for every export
  Choose(Child<QComboBox>(dialog, "Presets"), "800 x 600");
  Child<QLineEdit>(dialog, "FileName").setText(fOut + "/anim.gif");
  KeepPicture(dialog, "export-selection");

  // A format the image routine does not write: said, and the dialog stays.
  OkOf(dialog).click();
  ASSERT_EQ(informed.size(), 1);
  EXPECT_TRUE(informed[0].contains(".gif")) << informed[0].toStdString();
  EXPECT_TRUE(dialog.isVisible());

  // With no extension given, the file is written as JPEG with ".jpg" added.
  Child<QLineEdit>(dialog, "FileName").setText(fOut + "/crop");
  OkOf(dialog).click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The 800 preset on a 1600 by 1200 picture gives 800 by 600.
  EXPECT_EQ(QImageReader(fOut + "/crop.jpg").size(), QSize(800, 600));
  // The text is drawn at the right: white there, none at the left.
  const QImage written(fOut + "/crop.jpg");
  // Counts bright pixels in the bottom 40 rows between x0 and x1, where the text is drawn.
  const auto whiteIn = [&written](int x0, int x1) {
    int white = 0;
    for (int y = 560; y < 600; ++y)
      for (int x = x0; x < x1; ++x) white += qGray(written.pixel(x, y)) > 200;
    return white;
  };
  EXPECT_GT(whiteIn(600, 800), 10);
  EXPECT_EQ(whiteIn(0, 200), 0);
  // The text is saved only on Ok, to be shown again next time.
  EXPECT_EQ(Saved()->Text(TTextSetting::CopyrightText), "\u00A9 Anna Berg");
  EXPECT_FALSE(dialog.CopyAdded());
}

TEST_F(ExportSelectionDialogTest, AddToCopiesKeepsTheMarkedPartAsACopyOfTheImportedPhoto) {
  // Import returns the new photo ids; the first one is used here.
  const int photo = Import({Camera("Canon_40D.jpg", "harbour.jpg")}).at(0);
  // A 50 by 40 part taken at 20, 10 of the imported photo.
  const QImage part = QImage(PhotoFile(photo)).copy(20, 10, 50, 40);
  TfrmExportSelection dialog(part, photo, *fSettings);
  auto& add = Child<QCheckBox>(dialog, "AddToCopies");
  EXPECT_TRUE(add.isEnabled());
  add.click();
  Child<QLineEdit>(dialog, "FileName").setText(fOut + "/detail.png");
  OkOf(dialog).click();
  // On failure the messages the dialog showed are printed.
  ASSERT_EQ(dialog.result(), QDialog::Accepted) << fShown.join('\n').toStdString();
  EXPECT_TRUE(dialog.CopyAdded());

  auto foto = TPersObj::CreateLoaded<TFoto>(photo);
  TEnumerator copies = foto->Copies();
  ASSERT_EQ(copies.Count(), 1);
  const auto* copy = static_cast<const TCopy*>(copies.Next());
  EXPECT_EQ(copy->FileName(), fOut + "/detail.png");
  // The description gives the size of the marked part, 50 x 40.
  EXPECT_EQ(copy->Description(), "Selection (50 x 40) of 2024 / 001 - 001");
  // PNG loses nothing, so the written pixels must equal the marked part's.
  EXPECT_EQ(QImage(fOut + "/detail.png").convertToFormat(QImage::Format_RGB32),
            part.convertToFormat(QImage::Format_RGB32));
}
