// The watermark settings dialog on the offscreen platform: values in and out through its widgets, the
// text helpers, the position grids, the logo preview and the sample drawn by the export's own
// watermark routine, and OK/Cancel against a settings file in a temporary program folder.

#include "export/ui/frm_watermark_settings.h"
#include "store/secret_store.h"
#include "store/settings_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// Looks up a descendant of parent by object name and type, and throws with that name when none
// matches. A renamed or retyped widget then stops the test with the widget named, instead of
// dereferencing null.
template <class T>
T& Child(const QWidget& parent, const QString& name) {
  T* child = parent.findChild<T*>(name);
  if (!child) throw std::runtime_error("no widget " + name.toStdString());
  return *child;
}

// Every field away from its default; ordinal 5 of the font styles carries no style but must survive.
TWatermarkValues Unusual() {
  // The image path holds an apostrophe and the text holds a non-ASCII sign and two placeholders,
  // so quoting and encoding on the way through the dialog are exercised too.
  TWatermarkValues v;
  v.ImageWatermark = QStringLiteral("/logos/anna's logo.png");
  v.UseImage = true;
  v.ImageAlignment = 7;
  v.ImageHorizontalMargin = 17;
  v.ImageVerticalMargin = 23;
  v.ImageOpacity = 201;
  v.ImageSizePerc = 35;
  v.TextWatermark = QStringLiteral("\u00A9 {PHOTOGRAPHER} {DATE}");
  v.UseText = true;
  v.TextAlignment = 5;
  v.TextHorizontalMargin = 31;
  v.TextVerticalMargin = 4;
  v.TextOpacity = 99;
  v.TextFontName = QStringLiteral("DejaVu Serif");
  // Later the dialog is expected to show this colour as "#102030": the low byte is read as red and
  // the high byte as blue.
  v.TextFontColor = 0x302010;
  v.TextFontSize = 27;
  v.TextFontStyle = TFontStyles().set(fsBold).set(fsStrikeOut).set(5);
  return v;
}

// One row per value: its name for the failure message and a function that renders it as text. With
// these, a mismatch is reported field by field rather than as one opaque inequality of whole
// structs.
struct TField {
  const char* Name;
  std::function<QString(const TWatermarkValues&)> Text;
};
// Covers the seventeen fields Unusual sets. Colour and font style go through ColorToText and
// FontStylesToText, so a difference prints in readable form.
const TField kFields[] = {
    {"ImageWatermark", [](const TWatermarkValues& v) { return v.ImageWatermark; }},
    {"UseImage", [](const TWatermarkValues& v) { return QString::number(v.UseImage); }},
    {"ImageAlignment", [](const TWatermarkValues& v) { return QString::number(v.ImageAlignment); }},
    {"ImageHorizontalMargin", [](const TWatermarkValues& v) { return QString::number(v.ImageHorizontalMargin); }},
    {"ImageVerticalMargin", [](const TWatermarkValues& v) { return QString::number(v.ImageVerticalMargin); }},
    {"ImageOpacity", [](const TWatermarkValues& v) { return QString::number(v.ImageOpacity); }},
    {"ImageSizePerc", [](const TWatermarkValues& v) { return QString::number(v.ImageSizePerc); }},
    {"TextWatermark", [](const TWatermarkValues& v) { return v.TextWatermark; }},
    {"UseText", [](const TWatermarkValues& v) { return QString::number(v.UseText); }},
    {"TextAlignment", [](const TWatermarkValues& v) { return QString::number(v.TextAlignment); }},
    {"TextHorizontalMargin", [](const TWatermarkValues& v) { return QString::number(v.TextHorizontalMargin); }},
    {"TextVerticalMargin", [](const TWatermarkValues& v) { return QString::number(v.TextVerticalMargin); }},
    {"TextOpacity", [](const TWatermarkValues& v) { return QString::number(v.TextOpacity); }},
    {"TextFontName", [](const TWatermarkValues& v) { return v.TextFontName; }},
    {"TextFontColor", [](const TWatermarkValues& v) { return ColorToText(v.TextFontColor); }},
    {"TextFontSize", [](const TWatermarkValues& v) { return QString::number(v.TextFontSize); }},
    {"TextFontStyle", [](const TWatermarkValues& v) { return FontStylesToText(v.TextFontStyle); }},
};

void ExpectSameValues(const TWatermarkValues& got, const TWatermarkValues& expected) {
  // Each failing field adds its name to the message, and every row is checked, so one run lists
  // all fields that differ.
  for (const TField& field : kFields) EXPECT_EQ(field.Text(got), field.Text(expected)) << field.Name;
}

class WatermarkDialogTest : public ::testing::Test {
 protected:
  // Full path of name inside the fixture's temporary folder, which QTemporaryDir removes when the
  // fixture is destroyed.
  QString Path(const QString& name) const { return fDir.filePath(name); }

  // A picture of size filled with colour, written in the format its name ends with.
  QString WritePicture(const QString& name, const QSize& size, const QColor& colour = Qt::red) const {
    // RGB32 has no alpha channel, so every saved pixel is the plain fill colour. QImage::save
    // picks the file format from the extension, so a ".jpg" name gives a JPEG file.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // A failed save is reported but the path is still returned, so the test goes on and fails on
    // the missing preview.
    EXPECT_TRUE(image.save(Path(name)));
    return Path(name);
  }

  QTemporaryDir fDir;
};

TEST_F(WatermarkDialogTest, ShowsTheValuesItIsGivenAndAnswersThemUnchanged) {
  const TWatermarkValues values = Unusual();
  // Built straight from the values and never shown; Values() is read back without any edit, so it
  // must answer exactly what came in.
  TFrmWatermarkSettings dialog(values);
  ExpectSameValues(dialog.Values(), values);
  // The struct's own equality operator must agree with the field-by-field check above.
  EXPECT_EQ(dialog.Values(), values);

  // Each widget paired with the text it must display. Spin boxes include their suffixes: margin 17
  // reads "17 px." and size 35 reads "35 %".
  const struct {
    const char* Widget;
    QString Shown;
  } shown[] = {
      {"ImageWatermark", values.ImageWatermark},         {"ImageHorizontalMargin", QStringLiteral("17 px.")},
      {"ImageVerticalMargin", QStringLiteral("23 px.")}, {"ImageSizePerc", QStringLiteral("35 %")},
      {"TextWatermark", values.TextWatermark},           {"TextOpacity", QStringLiteral("99")},
      {"TextFontColor", QStringLiteral("#102030")},
  };
  // The widget's type decides which text is read. Anything that is neither a line edit nor a spin
  // box is taken as a button, such as the colour button showing "#102030".
  for (const auto& [widget, text] : shown) {
    const QWidget& child = Child<QWidget>(dialog, QString::fromLatin1(widget));
    if (auto* edit = qobject_cast<const QLineEdit*>(&child))
      EXPECT_EQ(edit->text(), text) << widget;
    else if (auto* spin = qobject_cast<const QSpinBox*>(&child))
      EXPECT_EQ(spin->text(), text) << widget;
    else
      EXPECT_EQ(qobject_cast<const QAbstractButton*>(&child)->text(), text) << widget;
  }
  // Image opacity 201 is checked on its slider here; the link between each slider and its spin box
  // is checked in the next test.
  EXPECT_EQ(Child<QSlider>(dialog, QStringLiteral("ImageOpacitySlider")).value(), 201);
  // Only the start of the font button's caption is pinned: it must begin with the family name.
  EXPECT_TRUE(Child<QPushButton>(dialog, QStringLiteral("TextFont")).text().startsWith(values.TextFontName));
}

TEST_F(WatermarkDialogTest, EditsInTheWidgetsComeOutInTheValues) {
  // Starts from defaults, so each changed field in expected can only have come from the widget
  // edits below.
  TFrmWatermarkSettings dialog{TWatermarkValues{}};
  TWatermarkValues expected = Unusual();
  // The font and the colour are chosen in their own dialogs: they stay as they came.
  const TWatermarkValues defaults;
  expected.TextFontName = defaults.TextFontName;
  expected.TextFontColor = defaults.TextFontColor;
  expected.TextFontSize = defaults.TextFontSize;
  expected.TextFontStyle = defaults.TextFontStyle;

  // A click toggles the box, so this relies on UseImage being off by default; the same holds for
  // UseText further down.
  Child<QCheckBox>(dialog, QStringLiteral("UseImage")).click();
  Child<QLineEdit>(dialog, QStringLiteral("ImageWatermark")).setText(expected.ImageWatermark);
  // Alignment buttons are named by group and position number: "ImageAlignment7" gives 7 and
  // "TextAlignment5" gives 5.
  Child<QRadioButton>(dialog, QStringLiteral("ImageAlignment7")).click();
  Child<QSpinBox>(dialog, QStringLiteral("ImageHorizontalMargin")).setValue(17);
  Child<QSpinBox>(dialog, QStringLiteral("ImageVerticalMargin")).setValue(23);
  // Opacity is set on the slider. Its spin box must follow, and this is checked after the values
  // are read.
  Child<QSlider>(dialog, QStringLiteral("ImageOpacitySlider")).setValue(201);
  Child<QSpinBox>(dialog, QStringLiteral("ImageSizePerc")).setValue(35);
  Child<QCheckBox>(dialog, QStringLiteral("UseText")).click();
  Child<QLineEdit>(dialog, QStringLiteral("TextWatermark")).setText(expected.TextWatermark);
  Child<QRadioButton>(dialog, QStringLiteral("TextAlignment5")).click();
  Child<QSpinBox>(dialog, QStringLiteral("TextHorizontalMargin")).setValue(31);
  Child<QSpinBox>(dialog, QStringLiteral("TextVerticalMargin")).setValue(4);
  Child<QSpinBox>(dialog, QStringLiteral("TextOpacity")).setValue(99);

  ExpectSameValues(dialog.Values(), expected);
  // Slider and spin box stay in step in both directions: the image slider drove its spin box, and
  // the text spin box drove its slider.
  EXPECT_EQ(Child<QSpinBox>(dialog, QStringLiteral("ImageOpacity")).value(), 201);
  EXPECT_EQ(Child<QSlider>(dialog, QStringLiteral("TextOpacitySlider")).value(), 99);
}

TEST_F(WatermarkDialogTest, TheCopyrightButtonAndTheMenuInsertAtTheCursor) {
  const struct {
    QString Via;  // "Copyright": the button; else the menu entry of that caption
    QString Before;
    int Start, Length;  // the cursor, or the selection that the insertion replaces
    QString After;
  } cases[] = {
      {QStringLiteral("Copyright"), QStringLiteral("2024 Anna"), 0, 0, QStringLiteral("\u00A92024 Anna")},
      {QStringLiteral("Copyright"), QStringLiteral("(c) 2024"), 0, 3, QStringLiteral("\u00A9 2024")},
      {QStringLiteral("{PHOTOGRAPHER}"), QStringLiteral("by  2024"), 3, 0, QStringLiteral("by {PHOTOGRAPHER} 2024")},
      {QStringLiteral("{DATE}"), QStringLiteral("shot "), 5, 0, QStringLiteral("shot {DATE}")},
      {QStringLiteral("{TIME}"), QStringLiteral("at XX!"), 3, 2, QStringLiteral("at {TIME}!")},
      {QStringLiteral("{SEQNO}"), QStringLiteral("#"), 1, 0, QStringLiteral("#{SEQNO}")},
      {QStringLiteral("{FILENAME}"), QStringLiteral("file  here"), 5, 0, QStringLiteral("file {FILENAME} here")},
  };
  // One dialog serves all cases. Each case first replaces the whole text, so no case depends on
  // what an earlier one left behind.
  TFrmWatermarkSettings dialog{TWatermarkValues{}};
  auto& text = Child<QLineEdit>(dialog, QStringLiteral("TextWatermark"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Via.toStdString() + " into " + c.Before.toStdString());
    text.setText(c.Before);
    // With a selection, the insertion replaces it; with none, the text goes in at the cursor.
    if (c.Length > 0)
      text.setSelection(c.Start, c.Length);
    else
      text.setCursorPosition(c.Start);
    if (c.Via == QLatin1String("Copyright")) {
      Child<QToolButton>(dialog, c.Via).click();
    } else {
      // CreateTextMenu gives a new menu on each call; the unique_ptr deletes it at the end of the
      // iteration.
      const std::unique_ptr<QMenu> menu(dialog.CreateTextMenu());
      QAction* chosen = nullptr;
      // Matches the whole caption. If two entries shared a caption, the last one would be chosen.
      for (QAction* action : menu->actions())
        if (action->text() == c.Via) chosen = action;
      ASSERT_NE(chosen, nullptr);
      chosen->trigger();
    }
    EXPECT_EQ(text.text(), c.After);
    EXPECT_EQ(dialog.Values().TextWatermark, c.After);
    // Length of what went in. For the button on "(c) 2024" with three characters selected: 6 - 8 +
    // 3 = 1, so the cursor must end at 0 + 1 = 1, just after the sign.
    const qsizetype inserted = c.After.size() - c.Before.size() + c.Length;
    EXPECT_EQ(text.cursorPosition(), c.Start + inserted);
  }
}

TEST_F(WatermarkDialogTest, TheTextMenuKeepsTheEditEntries) {
  TFrmWatermarkSettings dialog{TWatermarkValues{}};
  const std::unique_ptr<QMenu> menu(dialog.CreateTextMenu());
  QStringList captions;
  for (const QAction* action : menu->actions())
    captions << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
  for (const char* entry : {"Cut", "Copy", "Paste", "Select All"})
    EXPECT_TRUE(captions.contains(QLatin1String(entry))) << entry << " in " << captions.join(", ").toStdString();
  // Every placeholder the dialog lists must appear as a menu entry with exactly that caption.
  for (const QString& placeholder : TFrmWatermarkSettings::Placeholders())
    EXPECT_TRUE(captions.contains(placeholder)) << placeholder.toStdString();
}

TEST_F(WatermarkDialogTest, EachGridButtonStandsForItsPosition) {
  const struct {
    const char* Group;
    int Alignment;
  } cases[] = {{"Image", 2}, {"Image", 6}, {"Text", 1}, {"Text", 3}, {"Text", 8}};
  TFrmWatermarkSettings dialog{TWatermarkValues{}};
  // Showing the dialog lays it out, so each button's geometry is its real position inside its
  // grid.
  dialog.show();
  for (const auto& [group, alignment] : cases) {
    // For example, "Text" and 8 give the object name "TextAlignment8".
    const QString name = QString::fromLatin1(group) + QStringLiteral("Alignment%1").arg(alignment);
    SCOPED_TRACE(name.toStdString());
    auto& button = Child<QRadioButton>(dialog, name);
    button.click();
    const TWatermarkValues values = dialog.Values();
    // Clicking a button of one group must set that group's alignment to the button's number.
    EXPECT_EQ(QLatin1String(group) == QLatin1String("Image") ? values.ImageAlignment : values.TextAlignment, alignment);
    // Where the button sits in its grid: row alignment / 3 and column alignment % 3.
    const QPoint centre = button.geometry().center();
    const QSize grid = button.parentWidget()->size();
    // Integer division maps the centre to a third of the grid. For alignment 6 the centre must lie
    // in the bottom third (6 / 3 = 2) and the left third (6 % 3 = 0). This takes the button's
    // parent to be the grid widget.
    EXPECT_EQ(centre.y() * 3 / grid.height(), alignment / 3);
    EXPECT_EQ(centre.x() * 3 / grid.width(), alignment % 3);
  }
}

TEST_F(WatermarkDialogTest, ThePreviewShowsTheWholeLogoScaledToFit) {
  const struct {
    QString Name;
    QSize Size;
  } cases[] = {{QStringLiteral("wide.png"), QSize(200, 100)},
               {QStringLiteral("tall.jpg"), QSize(90, 120)},
               {QStringLiteral("tiny.png"), QSize(8, 4)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name.toStdString());
    TWatermarkValues values;
    values.ImageWatermark = WritePicture(c.Name, c.Size);
    TFrmWatermarkSettings dialog(values);
    const auto& preview = Child<QLabel>(dialog, QStringLiteral("ImagePreview"));
    const QPixmap shown = preview.pixmap();
    ASSERT_FALSE(shown.isNull());
    const QSize box = preview.contentsRect().size();
    EXPECT_LE(shown.width(), box.width());
    EXPECT_LE(shown.height(), box.height());
    // Fitting means neither side exceeds the box and at least one side fills it.
    EXPECT_TRUE(shown.width() == box.width() || shown.height() == box.height())
        << shown.width() << "x" << shown.height();
    // The aspect ratio is kept within rounding: 200 x 100 and 8 x 4 both give 2.0, and 90 x 120
    // gives 0.75.
    EXPECT_NEAR(double(shown.width()) / shown.height(), double(c.Size.width()) / c.Size.height(), 0.03);
  }
}

TEST_F(WatermarkDialogTest, AFileThatIsNoPictureLeavesThePreviewEmpty) {
  // The name ends in ".png" but the content is text, so loading must fail on the content, not the
  // name.
  QFile notes(Path(QStringLiteral("notes.png")));
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.write("a shopping list, not a picture\n");
  notes.close();
  // Three ways to fail: a path that does not exist, the text file above, and the temporary folder
  // itself.
  const QString cases[] = {Path(QStringLiteral("missing.png")), notes.fileName(), fDir.path()};
  TWatermarkValues values;
  values.UseImage = true;
  values.ImageWatermark = WritePicture(QStringLiteral("logo.png"), QSize(40, 20));
  for (const QString& file : cases) {
    SCOPED_TRACE(file.toStdString());
    // A new dialog for each case, each starting with the good 40 x 20 logo already in the preview.
    TFrmWatermarkSettings dialog(values);
    const auto& preview = Child<QLabel>(dialog, QStringLiteral("ImagePreview"));
    ASSERT_FALSE(preview.pixmap().isNull());
    // Chosen after a good one: the earlier logo must not stay.
    Child<QLineEdit>(dialog, QStringLiteral("ImageWatermark")).setText(file);
    EXPECT_TRUE(preview.pixmap().isNull());
    EXPECT_EQ(preview.text(), QStringLiteral("No picture"));
    // The sample is still drawn when the logo cannot be loaded.
    EXPECT_FALSE(dialog.Sample().isNull());
  }
}

TEST_F(WatermarkDialogTest, TheSampleShowsTheWatermarksAsAnExportDrawsThem) {
  TWatermarkValues values;
  values.ImageWatermark = WritePicture(QStringLiteral("logo.png"), QSize(40, 20));
  // In the 3 x 3 numbering of the grid test, 8 is row 2, column 2 (bottom right) and 0 is top
  // left.
  values.ImageAlignment = 8;
  // Full opacity, so pixels under the red logo stay well inside isRed's thresholds.
  values.ImageOpacity = 255;
  values.ImageSizePerc = 25;
  values.TextWatermark = QStringLiteral("WATERMARK");
  values.TextOpacity = 255;
  values.TextFontSize = 20;
  TFrmWatermarkSettings dialog(values);
  // Taken while UseImage and UseText are still off (the clicks below turn them on), so this is the
  // picture with no watermark.
  const QImage plain = dialog.Sample();
  ASSERT_FALSE(plain.isNull());
  // On a 400 x 300 picture the logo's longer side is 25 % of 400.
  const QSize logo(100, 50);
  // Draws a new sample on each call, so it reflects the widgets at that moment. Red at a point
  // means the red logo covers it there.
  auto isRed = [&dialog](const QPoint& at) {
    const QColor colour = dialog.Sample().pixelColor(at);
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
  };
  // Centres of the logo's rectangle at the two corners, with 10 pixels of margin on each axis.
  const QPoint bottomRight = WatermarkPlacement(plain.size(), logo, 8, 10, 10).center();
  const QPoint topLeft = WatermarkPlacement(plain.size(), logo, 0, 10, 10).center();

  Child<QCheckBox>(dialog, QStringLiteral("UseImage")).click();
  EXPECT_TRUE(isRed(bottomRight));
  EXPECT_FALSE(isRed(topLeft));
  Child<QRadioButton>(dialog, QStringLiteral("ImageAlignment0")).click();
  EXPECT_TRUE(isRed(topLeft));
  EXPECT_FALSE(isRed(bottomRight));
  Child<QCheckBox>(dialog, QStringLiteral("UseImage")).click();
  // Turning the image off again must give back exactly the plain sample, with nothing left of the
  // logo.
  EXPECT_EQ(dialog.Sample(), plain);

  Child<QCheckBox>(dialog, QStringLiteral("UseText")).click();
  // With the text on, "WATERMARK" changes the sample. Once the text is cleared, nothing is drawn
  // even though UseText stays on.
  EXPECT_NE(dialog.Sample(), plain);
  Child<QLineEdit>(dialog, QStringLiteral("TextWatermark")).clear();
  EXPECT_EQ(dialog.Sample(), plain);
}

// Execute on a settings object that keeps its file in the temporary program folder.
class WatermarkSaveTest : public SettingsFixture {};

TEST_F(WatermarkSaveTest, EnterStoresAndSavesEscapeChangesNothing) {
  const struct {
    const char* Case;
    Qt::Key Key;
    bool Saved;
  } cases[] = {{"Enter", Qt::Key_Return, true}, {"Escape", Qt::Key_Escape, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    const QString file = HomeFile(TApplicationSettings::kFileName);
    // Each case starts with no settings file, so Load below starts from defaults.
    QFile::remove(file);
    TMemorySecretStore secrets(false);
    TApplicationSettings settings(QString(), &secrets);
    settings.Load();
    TWatermarkValues before;
    before.TextWatermark = QStringLiteral("before");
    settings.WatermarkSettings().SetValues(before);
    // Written once, so the Escape case has file bytes to compare against afterwards.
    settings.Save();
    // The file must be the one in the fixture's folder, or the byte comparison would read a
    // different file.
    ASSERT_EQ(settings.FilePath(), file);
    const QByteArray bytesBefore = ReadBytes(file);

    TWatermarkValues edited = before;
    edited.UseText = true;
    edited.TextWatermark = QStringLiteral("\u00A9 Anna {DATE}");
    edited.TextAlignment = 5;
    edited.ImageSizePerc = 40;
    // Execute blocks in the dialog's modal loop. A zero-delay timer fires inside that loop, where
    // the dialog is the active modal widget, and drives it from there.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TFrmWatermarkSettings*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Watermark settings"));
      // The dialog must open on the stored values, not on defaults.
      EXPECT_EQ(dialog->Values(), before);
      Child<QCheckBox>(*dialog, QStringLiteral("UseText")).click();
      Child<QRadioButton>(*dialog, QStringLiteral("TextAlignment5")).click();
      Child<QSpinBox>(*dialog, QStringLiteral("ImageSizePerc")).setValue(40);
      auto& text = Child<QLineEdit>(*dialog, QStringLiteral("TextWatermark"));
      text.setText(edited.TextWatermark);
      text.setFocus();
      // The key is sent to the focused line edit, from which it must reach the dialog and close
      // it.
      QTest::keyClick(&text, c.Key);
      // Should the key not close the dialog, the test fails rather than waits.
      QTimer::singleShot(0, dialog, [dialog] {
        if (!dialog->isVisible()) return;
        ADD_FAILURE() << "the dialog is still open";
        dialog->done(QDialog::Rejected);
      });
    });
    // Execute must answer true only when the dialog was accepted.
    EXPECT_EQ(TFrmWatermarkSettings::Execute(nullptr, settings), c.Saved);

    // A second settings object reads the file fresh, so what reached the disk is checked apart
    // from what the first object holds in memory.
    TApplicationSettings reread(QString(), &secrets);
    reread.Load();
    const TWatermarkValues expected = c.Saved ? edited : before;
    ExpectSameValues(reread.WatermarkSettings().Values(), expected);
    // The settings object passed to Execute must also hold the edited values after Enter, and the
    // old ones after Escape.
    ExpectSameValues(settings.WatermarkSettings().Values(), expected);
    if (!c.Saved) {
      // After Escape the file is untouched byte for byte, not just equal in its values.
      EXPECT_EQ(ReadBytes(file), bytesBefore);
    }
  }
}

}  // namespace
