// The web layout dialog on the offscreen platform: a layout through its widgets and back, the "Copy"
// menu against real album categories and a real program-wide layout file, the named image formats
// in a settings file of a temporary program folder, and the program-wide layout file edited whole.

#include "catalogue_support.h"

#include "catalogue/album_category.h"
#include "catalogue/website.h"
#include "export/ui/frame_web_export.h"
#include "export/ui/frm_format_chooser.h"
#include "export/ui/frm_web_layout.h"
#include "store/secret_store.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// Finds a descendant by object name and type, and throws with the name when there is none. The
// test then stops at that lookup with the widget named, instead of dereferencing null.
template <class T>
T& Child(const QWidget& parent, const QString& name) {
  T* child = parent.findChild<T*>(name);
  if (!child) throw std::runtime_error("no widget " + name.toStdString());
  return *child;
}

// Parses layout text into a fresh layout. The first test expects null text to give the defaults.
std::unique_ptr<TWebLayout> Parsed(const QString& text) {
  auto layout = std::make_unique<TWebLayout>();
  layout->LoadFromBlobText(text);
  return layout;
}

// The text a layout is written as; two layouts are the same when their texts are.
QString Normal(const QString& text) {
  // Parsing and writing back gives the canonical text. For example, Normal(QString()) is the text
  // of a default layout.
  return Parsed(text)->SaveToBlobText();
}

// Compares the four value groups first, so a failure shows which group differs. The final check
// also demands that got is already canonical text, byte-equal to expected once normalised.
void ExpectSameLayout(const QString& got, const QString& expected) {
  const auto a = Parsed(got), b = Parsed(expected);
  EXPECT_EQ(a->Values, b->Values);
  EXPECT_EQ(a->Banner.Values, b->Banner.Values);
  EXPECT_EQ(a->Details.Values, b->Details.Values);
  EXPECT_EQ(a->Gallery.Values, b->Gallery.Values);
  EXPECT_EQ(got, Normal(expected));
}

// Every value away from its default, each part with values of its own.
TWebLayoutDetailsValues UnusualPart(int seed) {
  // The seed varies the values. Odd and even seeds flip Location and PhotoNo, and seed 2 has no
  // style sheet and no background colour. Seed 1, for example, gives size 140, compression 81 and
  // background 0x102031.
  TWebLayoutDetailsValues v;
  v.FLocation = seed % 2 == 0;
  v.FRemarks = true;
  v.FPhotoNo = seed % 2 == 1;
  v.FSize = 100 * seed + 40;
  v.FBGImage = QStringLiteral("/web/back%1.jpg").arg(seed);
  v.Fstylesheet = seed == 2 ? QString() : QStringLiteral("/web/style%1.css").arg(seed);
  // The dialog shows clNone as "None" and 0x102031 as "#312010", with the low byte read as red.
  v.FBgColor = seed == 2 ? clNone : 0x102030 + TColor(seed);
  v.FFgColor = 0x203040 + TColor(seed);
  v.Flink = 0x304050 + TColor(seed);
  v.FActive = 0x405060 + TColor(seed);
  v.Fvisited = 0x506070 + TColor(seed);
  v.FCompression = 80 + seed;
  v.FBorder = true;
  v.FBorderSize = 4 + seed;
  v.FBorderColor = 0x607080 + TColor(seed);
  v.FImgBgColor = 0x708090 + TColor(seed);
  v.FTxtBgColor = 0x8090A0 + TColor(seed);
  v.FImageFormatName = QStringLiteral("Format %1").arg(seed);
  v.FTemplateFile = QStringLiteral("/web/page%1.dwt").arg(seed);
  v.FTemplateContent = QStringLiteral("content%1").arg(seed);
  v.FTemplateTitle = QStringLiteral("doctitle");
  // The frame's own no-region text; the dialog shows it as "[None]".
  v.FTemplateDate = TframeWebExport::NoRegionText;
  v.FUseTemplate = true;
  return v;
}

// Type 5 is shown as "Gallery table". Type 9 is a type the dialog does not know, and it must still
// come back unchanged.
QString UnusualLayout(int type = 5) {
  TWebLayout layout;
  TWebLayoutValues& v = layout.Values;
  v.flayouttype = type;
  v.fcolumns = 6;
  v.Fnabestellen = true;
  v.FuseCGI = true;
  v.FCGIScript = QStringLiteral("/cgi-bin/order.pl");
  v.Fmailid = QStringLiteral("orders@example.test");
  v.Fbedankt = QStringLiteral("Thank you, Anna's customer");
  v.Fnavigation = true;
  v.Farch_buttons = true;
  v.FshowAlt = true;
  v.Fnav_prev = QStringLiteral("/web/prev.gif");
  v.Fnav_home = QStringLiteral("/web/home.gif");
  v.Fnav_next = QStringLiteral("/web/next.gif");
  v.FNavButtonsAtTop = true;
  // Seeds 1, 2 and 3 give each part its own values, so values moved between parts show up.
  layout.Banner.Values = UnusualPart(1);
  layout.Details.Values = UnusualPart(2);
  layout.Gallery.Values = UnusualPart(3);
  return layout.SaveToBlobText();
}

// A layout told apart by its photo pages' size.
QString LayoutOfSize(int size, int type = 0) {
  // The photo pages' size and the gallery's size differ by one, so the two parts cannot be
  // confused. LayoutOfSize(300, 2) gives 300 and 301.
  TWebLayout layout;
  layout.Values.flayouttype = type;
  layout.Details.Values.FSize = size;
  layout.Gallery.Values.FSize = size + 1;
  return layout.SaveToBlobText();
}

// A temporary program folder with its own settings file; the keyring is one in memory.
class THome {
 public:
  // For the object's lifetime, the program-folder variable points at the temporary folder. Whether
  // it was set, and its old value, are kept so they can be restored.
  THome() {
    // A variable set to an empty value differs from an unset one, so a flag is kept besides the
    // value.
    fHadHome = qEnvironmentVariableIsSet("QUILLORA_HOME");
    fOldHome = qgetenv("QUILLORA_HOME");
    qputenv("QUILLORA_HOME", fDir.path().toLocal8Bit());
  }
  // Restores the environment as it was: the old value if there was one, otherwise no variable at
  // all.
  ~THome() {
    if (fHadHome)
      qputenv("QUILLORA_HOME", fOldHome);
    else
      qunsetenv("QUILLORA_HOME");
  }
  QString Path() const { return fDir.path(); }

 private:
  // Members are built before the constructor body runs, so the folder exists when its path is
  // exported. It is removed only after the destructor body has restored the variable.
  QTemporaryDir fDir;
  bool fHadHome = false;
  QByteArray fOldHome;
};

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  // A missing or unreadable file gives an empty array, so byte comparisons also work for cases
  // where no file existed.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class WebLayoutDialogTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so the variable already points at the temporary
  // folder when fSettings is built. Destruction runs in reverse, so the settings go before the
  // variable is restored.
  THome fHome;
  TMemorySecretStore fSecrets{false};
  TApplicationSettings fSettings{QString(), &fSecrets};
};

TEST_F(WebLayoutDialogTest, ShowsEveryValueItIsGivenAndAnswersItUnchanged) {
  const struct {
    const char* Case;
    QString Text;
    QString Expected;
  } cases[] = {
      {"every value set", UnusualLayout(), UnusualLayout()},
      {"no text: the defaults", QString(), TWebLayout().SaveToBlobText()},
      {"a layout type this version does not know", UnusualLayout(9), UnusualLayout(9)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // Category -1 means no category, as the copy test's "no category" case shows; false means the
    // dialog is not editing the program-wide file.
    TfrmWebLayout dialog(c.Text, -1, false, nullptr, fSettings);
    ExpectSameLayout(dialog.LayoutText(), c.Expected);
  }

  // What the widgets show of the unusual layout: the thumbnails' part on the first page, the photo
  // pages' part on the second.
  TfrmWebLayout dialog(UnusualLayout(), -1, false, nullptr, fSettings);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Weblayout settings"));
  // The two pages are fixed in order: index 0 is the thumbnail frame and index 1 the image frame.
  EXPECT_EQ(dialog.Pages()->tabText(0), QStringLiteral("Thumbnail properties"));
  EXPECT_EQ(dialog.Pages()->widget(0), dialog.ThumbnailFrame());
  EXPECT_EQ(dialog.Pages()->tabText(1), QStringLiteral("Image Properties"));
  EXPECT_EQ(dialog.Pages()->widget(1), dialog.ImageFrame());
  const struct {
    QWidget* Parent;
    const char* Widget;
    QString Shown;
  } shown[] = {
      {&dialog, "LayoutType", QStringLiteral("Gallery table")},
      {&dialog, "Columns", QStringLiteral("6")},
      {&dialog, "NavHome", QStringLiteral("/web/home.gif")},
      {&dialog, "Thanks", QStringLiteral("Thank you, Anna's customer")},
      {dialog.ThumbnailFrame(), "Size", QStringLiteral("140 Pixels")},
      {dialog.ThumbnailFrame(), "Compression", QStringLiteral("81")},
      {dialog.ThumbnailFrame(), "FormatName", QStringLiteral("Format 1")},
      {dialog.ThumbnailFrame(), "BgColor", QStringLiteral("#312010")},
      {dialog.ImageFrame(), "Size", QStringLiteral("240 Pixels")},
      {dialog.ImageFrame(), "BgColor", QStringLiteral("None")},
      {dialog.ImageFrame(), "TemplateContent", QStringLiteral("content2")},
      {dialog.ImageFrame(), "TemplateDate", QStringLiteral("[None]")},
  };
  // The text is read according to the widget's type. FormatName is a label, and LayoutType and the
  // template fields are combo boxes read by their current text.
  for (const auto& [parent, widget, text] : shown) {
    const QWidget& child = Child<QWidget>(*parent, QString::fromLatin1(widget));
    QString actual;
    if (auto* box = qobject_cast<const QComboBox*>(&child))
      actual = box->currentText();
    else if (auto* spin = qobject_cast<const QSpinBox*>(&child))
      actual = spin->text();
    else if (auto* line = qobject_cast<const QLineEdit*>(&child))
      actual = line->text();
    else if (auto* label = qobject_cast<const QLabel*>(&child))
      actual = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(&child))
      actual = button->text();
    // A widget of none of these types leaves actual empty, which fails unless the expected text is
    // empty too.
    EXPECT_EQ(actual, text) << widget;
  }
}

TEST_F(WebLayoutDialogTest, EditsInTheWidgetsComeOutInTheirPart) {
  // Each edit on a part's page, with the value it must give that part.
  using TEdit = std::function<void(QWidget & frame)>;
  using TCheck = std::function<void(const TWebLayoutDetailsValues& got)>;
  // Stands in for the colour dialog's answer. The buttons then store 0x563412, with red 0x12 in
  // the low byte and blue 0x56 in the high byte.
  const QColor picked(0x12, 0x34, 0x56);
  const struct {
    const char* Widget;
    TEdit Edit;
    TCheck Check;
  } partEdits[] = {
      {"Size", [](QWidget& f) { Child<QSpinBox>(f, "Size").setValue(1200); },
       [](const auto& v) { EXPECT_EQ(v.FSize, 1200); }},
      {"Compression", [](QWidget& f) { Child<QSpinBox>(f, "Compression").setValue(45); },
       [](const auto& v) { EXPECT_EQ(v.FCompression, 45); }},
      {"Location", [](QWidget& f) { Child<QCheckBox>(f, "Location").click(); },
       [](const auto& v) { EXPECT_TRUE(v.FLocation); }},
      {"Remarks", [](QWidget& f) { Child<QCheckBox>(f, "Remarks").click(); },
       [](const auto& v) { EXPECT_TRUE(v.FRemarks); }},
      {"PhotoNo", [](QWidget& f) { Child<QCheckBox>(f, "PhotoNo").click(); },
       [](const auto& v) { EXPECT_TRUE(v.FPhotoNo); }},
      {"BGImage", [](QWidget& f) { Child<QLineEdit>(f, "BGImage").setText("/b.png"); },
       [](const auto& v) { EXPECT_EQ(v.FBGImage, "/b.png"); }},
      {"Border", [](QWidget& f) { Child<QCheckBox>(f, "Border").click(); },
       [](const auto& v) { EXPECT_TRUE(v.FBorder); }},
      {"BorderSize", [](QWidget& f) { Child<QSpinBox>(f, "BorderSize").setValue(9); },
       [](const auto& v) { EXPECT_EQ(v.FBorderSize, 9); }},
      {"BgColor", [](QWidget& f) { Child<QPushButton>(f, "BgColor").click(); },
       [](const auto& v) { EXPECT_EQ(v.FBgColor, 0x563412u); }},
      {"FgColor", [](QWidget& f) { Child<QPushButton>(f, "FgColor").click(); },
       [](const auto& v) { EXPECT_EQ(v.FFgColor, 0x563412u); }},
      {"LinkColor", [](QWidget& f) { Child<QPushButton>(f, "LinkColor").click(); },
       [](const auto& v) { EXPECT_EQ(v.Flink, 0x563412u); }},
      {"ActiveColor", [](QWidget& f) { Child<QPushButton>(f, "ActiveColor").click(); },
       [](const auto& v) { EXPECT_EQ(v.FActive, 0x563412u); }},
      {"VisitedColor", [](QWidget& f) { Child<QPushButton>(f, "VisitedColor").click(); },
       [](const auto& v) { EXPECT_EQ(v.Fvisited, 0x563412u); }},
      {"BorderColor", [](QWidget& f) { Child<QPushButton>(f, "BorderColor").click(); },
       [](const auto& v) { EXPECT_EQ(v.FBorderColor, 0x563412u); }},
      {"ImgBgColor", [](QWidget& f) { Child<QPushButton>(f, "ImgBgColor").click(); },
       [](const auto& v) { EXPECT_EQ(v.FImgBgColor, 0x563412u); }},
      {"TxtBgColor", [](QWidget& f) { Child<QPushButton>(f, "TxtBgColor").click(); },
       [](const auto& v) { EXPECT_EQ(v.FTxtBgColor, 0x563412u); }},
      {"UseTemplate", [](QWidget& f) { Child<QCheckBox>(f, "UseTemplate").click(); },
       [](const auto& v) { EXPECT_TRUE(v.FUseTemplate); }},
      {"TemplateFile", [](QWidget& f) { Child<QLineEdit>(f, "TemplateFile").setText("/t.dwt"); },
       [](const auto& v) { EXPECT_EQ(v.FTemplateFile, "/t.dwt"); }},
      {"TemplateContent", [](QWidget& f) { Child<QComboBox>(f, "TemplateContent").setEditText("main"); },
       [](const auto& v) { EXPECT_EQ(v.FTemplateContent, "main"); }},
      {"TemplateTitle", [](QWidget& f) { Child<QComboBox>(f, "TemplateTitle").setCurrentIndex(0); },
       [](const auto& v) { EXPECT_EQ(v.FTemplateTitle, "[None]"); }},
      {"TemplateDate", [](QWidget& f) { Child<QComboBox>(f, "TemplateDate").setEditText("when"); },
       [](const auto& v) { EXPECT_EQ(v.FTemplateDate, "when"); }},
      // Last: a style sheet leaves the colour buttons disabled.
      {"StyleSheet", [](QWidget& f) { Child<QLineEdit>(f, "StyleSheet").setText("/s.css"); },
       [](const auto& v) { EXPECT_EQ(v.Fstylesheet, "/s.css"); }},
  };
  // Page 0 holds the thumbnail frame, whose edits must land in Banner; page 1 holds the image
  // frame, whose edits must land in Details.
  for (int page = 0; page < 2; ++page) {
    SCOPED_TRACE(page);
    TfrmWebLayout dialog(QString(), -1, false, nullptr, fSettings);
    // Takes the page widget to be a TframeWebExport; otherwise the cast gives null.
    auto& frame = *qobject_cast<TframeWebExport*>(dialog.Pages()->widget(page));
    // Replaces the colour dialog with a function returning picked, so colour buttons can be
    // clicked without a modal dialog opening.
    frame.SetChooseColor([&](QWidget*, const QColor&, const QString&) { return picked; });
    // All edits are made before the layout is read, in table order, so StyleSheet comes last.
    for (const auto& edit : partEdits) edit.Edit(frame);
    const auto layout = Parsed(dialog.LayoutText());
    const TWebLayout& got = *layout;
    const TWebLayoutDetailsValues& edited = page == 0 ? got.Banner.Values : got.Details.Values;
    const TWebLayoutDetailsValues& other = page == 0 ? got.Details.Values : got.Banner.Values;
    for (const auto& edit : partEdits) {
      SCOPED_TRACE(edit.Widget);
      edit.Check(edited);
    }
    // Edits on one page must not reach the other page's part, the gallery part or the layout's own
    // values.
    EXPECT_EQ(other, TWebLayoutDetailsValues());
    EXPECT_EQ(got.Gallery.Values, TWebLayoutDetailsValues());
    EXPECT_EQ(got.Values, TWebLayoutValues());
    // The button shows the chosen colour by name ("#123456") and is disabled, because a style
    // sheet was set last.
    EXPECT_EQ(Child<QPushButton>(frame, "BgColor").text(), picked.name());
    EXPECT_FALSE(Child<QPushButton>(frame, "BgColor").isEnabled());
  }

  // The layout's own keys.
  TfrmWebLayout dialog(QString(), -1, false, nullptr, fSettings);
  // Columns is disabled for the default layout type and enabled once type 4 is chosen.
  EXPECT_FALSE(Child<QSpinBox>(dialog, "Columns").isEnabled());
  Child<QComboBox>(dialog, "LayoutType").setCurrentIndex(4);
  EXPECT_TRUE(Child<QSpinBox>(dialog, "Columns").isEnabled());
  Child<QSpinBox>(dialog, "Columns").setValue(8);
  // Each box starts unchecked, so one click sets it. The expected values below show the Reorder
  // box's value coming out in Fnabestellen.
  for (const char* box : {"ShowAlt", "Navigation", "NavButtonsAtTop", "Reorder", "UseCGI"})
    Child<QCheckBox>(dialog, box).click();
  EXPECT_TRUE(Child<QLineEdit>(dialog, "NavPrev").isEnabled());
  Child<QLineEdit>(dialog, "NavPrev").setText("p.gif");
  Child<QLineEdit>(dialog, "NavHome").setText("h.gif");
  Child<QLineEdit>(dialog, "NavNext").setText("n.gif");
  Child<QCheckBox>(dialog, "ArchButtons").click();
  // Checking ArchButtons disables the navigation image fields, which were enabled just before.
  EXPECT_FALSE(Child<QLineEdit>(dialog, "NavPrev").isEnabled());
  Child<QLineEdit>(dialog, "CGIScript").setText("/cgi");
  Child<QLineEdit>(dialog, "MailId").setText("m@x.test");
  Child<QLineEdit>(dialog, "Thanks").setText("Thanks");
  TWebLayoutValues expected;
  expected.flayouttype = 4;
  expected.fcolumns = 8;
  expected.FshowAlt = expected.Fnavigation = expected.FNavButtonsAtTop = expected.Farch_buttons = true;
  expected.Fnav_prev = "p.gif";
  expected.Fnav_home = "h.gif";
  expected.Fnav_next = "n.gif";
  expected.Fnabestellen = expected.FuseCGI = true;
  expected.FCGIScript = "/cgi";
  expected.Fmailid = "m@x.test";
  expected.Fbedankt = "Thanks";
  // Only the layout's own values are compared; the parts were covered above.
  EXPECT_EQ(Parsed(dialog.LayoutText())->Values, expected);
}

TEST_F(WebLayoutDialogTest, GlobalSettingsCopiesTheProgramWideFileUnlessThatIsBeingEdited) {
  const QString file = TWebLayout::DefaultFile();
  // The program-wide file must resolve under the temporary home, so the test never writes to the
  // real program folder.
  ASSERT_TRUE(file.startsWith(fHome.Path()));
  const QString global = UnusualLayout(3);
  Parsed(global)->SaveToFile(file);

  TfrmWebLayout dialog(LayoutOfSize(500), -1, false, nullptr, fSettings);
  ASSERT_TRUE(dialog.CopyGlobalAction()->isEnabled());
  dialog.CopyGlobalAction()->trigger();
  ExpectSameLayout(dialog.LayoutText(), global);
  // The copy also updates the widgets: type 3 from UnusualLayout(3) is selected in the combo box.
  EXPECT_EQ(Child<QComboBox>(dialog, "LayoutType").currentIndex(), 3);

  // Without the file: every default.
  QFile::remove(file);
  dialog.CopyGlobalAction()->trigger();
  // With the file gone, the copy replaces the unusual values with the defaults instead of leaving
  // them.
  ExpectSameLayout(dialog.LayoutText(), QString());

  // With true the dialog edits the program-wide file itself. The copy command is disabled, and
  // even a direct CopyGlobal call leaves the layout as given, though the file exists again.
  TfrmWebLayout editingGlobal(LayoutOfSize(500), -1, true, nullptr, fSettings);
  EXPECT_FALSE(editingGlobal.CopyGlobalAction()->isEnabled());
  Parsed(global)->SaveToFile(file);
  editingGlobal.CopyGlobal();
  ExpectSameLayout(editingGlobal.LayoutText(), LayoutOfSize(500));
}

TEST_F(WebLayoutDialogTest, NamedImageFormatsAreChosenAndSavedThroughTheFormatList) {
  // Each format holds a name, a size, a compression and a flag; the chooser shows the flag as
  // "True" or "False".
  fSettings.FormatList().Add({QStringLiteral("Web small"), 480, 75, false});
  fSettings.FormatList().Add({QStringLiteral("Print"), 2400, 95, true});
  TfrmWebLayout dialog(LayoutOfSize(500), -1, false, nullptr, fSettings);
  // The image frame edits the photo pages' part, so a chosen format's name must land in Details.
  TframeWebExport& frame = *dialog.ImageFrame();
  QLabel& name = Child<QLabel>(frame, "FormatName");
  EXPECT_EQ(name.text(), QStringLiteral("[no format selected]"));

  // The chooser lists the formats by name; Cancel changes nothing, OK takes the marked one.
  Child<QPushButton>(frame, "SelectFormat").click();
  TfrmFormatChooser* chooser = frame.FormatChooser();
  ASSERT_NE(chooser, nullptr);
  EXPECT_TRUE(chooser->isVisible());
  QStringList rows;
  for (int i = 0; i < chooser->List()->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = chooser->List()->topLevelItem(i);
    // Joins the four columns with '|' so each row compares as one string.
    rows << QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join('|');
  }
  // "Print" comes first although it was added second.
  EXPECT_EQ(rows, QStringList({"Print|2400|95|True", "Web small|480|75|False"}));
  // Selection ignores letter case: "web SMALL" finds "Web small".
  ASSERT_TRUE(chooser->SelectFormat(QStringLiteral("web SMALL")));
  chooser->reject();
  // After Cancel the size stays at 500, from LayoutOfSize(500).
  EXPECT_EQ(Child<QSpinBox>(frame, "Size").value(), 500);
  EXPECT_EQ(name.text(), QStringLiteral("[no format selected]"));

  Child<QPushButton>(frame, "SelectFormat").click();
  chooser = frame.FormatChooser();
  ASSERT_NE(chooser, nullptr);
  ASSERT_TRUE(chooser->SelectFormat(QStringLiteral("Web small")));
  // OK copies the format's size and compression into the frame and puts its name on the label and
  // in Details only; Banner keeps an empty name.
  chooser->accept();
  EXPECT_EQ(Child<QSpinBox>(frame, "Size").value(), 480);
  EXPECT_EQ(Child<QSpinBox>(frame, "Compression").value(), 75);
  EXPECT_EQ(name.text(), QStringLiteral("Web small"));
  EXPECT_EQ(Parsed(dialog.LayoutText())->Details.Values.FImageFormatName, QStringLiteral("Web small"));
  EXPECT_EQ(Parsed(dialog.LayoutText())->Banner.Values.FImageFormatName, QString());
  // A size typed by hand is no longer the format's.
  Child<QSpinBox>(frame, "Size").setValue(1024);
  Child<QSpinBox>(frame, "Compression").setValue(82);
  EXPECT_EQ(name.text(), QStringLiteral("[no format selected]"));
  EXPECT_EQ(Parsed(dialog.LayoutText())->Details.Values.FImageFormatName, QString());

  // Saving asks for a name, adds the format and writes the settings file.
  Child<QPushButton>(frame, "SaveFormat").click();
  // NamePrompt is the open name dialog; it is filled in and accepted here as a user would.
  ASSERT_NE(frame.NamePrompt(), nullptr);
  frame.NamePrompt()->setTextValue(QStringLiteral("Web large"));
  frame.NamePrompt()->accept();
  EXPECT_EQ(name.text(), QStringLiteral("Web large"));
  // The saved format takes the frame's current size 1024 and compression 82, with the flag false.
  const TFormatObject stored{QStringLiteral("Web large"), 1024, 82, false};
  {
    // A fresh settings object reads the file, proving the new format reached the disk; that makes
    // three formats.
    TApplicationSettings reread(QString(), &fSecrets);
    reread.Load();
    ASSERT_NE(reread.FormatList().Find(QStringLiteral("Web large")), nullptr);
    EXPECT_EQ(*reread.FormatList().Find(QStringLiteral("Web large")), stored);
    EXPECT_EQ(reread.FormatList().Count(), 3);
  }

  // A name the list has, in any letter case, is refused with a message; nothing is written.
  const QByteArray before = ReadBytes(fSettings.FilePath());
  // Changing the size first clears the name label, as above, so the check at the end follows from
  // this edit.
  Child<QSpinBox>(frame, "Size").setValue(300);
  Child<QPushButton>(frame, "SaveFormat").click();
  ASSERT_NE(frame.NamePrompt(), nullptr);
  frame.NamePrompt()->setTextValue(QStringLiteral("web LARGE"));
  frame.NamePrompt()->accept();
  // The refusal appears in a message box, which quotes the name as typed.
  ASSERT_NE(frame.Message(), nullptr);
  EXPECT_TRUE(frame.Message()->isVisible());
  EXPECT_EQ(frame.Message()->text(), QStringLiteral("Duplicate format-name: web LARGE"));
  // The existing format keeps 1024 and 82 and is not overwritten with the new size 300.
  EXPECT_EQ(*fSettings.FormatList().Find(QStringLiteral("Web large")), stored);
  EXPECT_EQ(fSettings.FormatList().Count(), 3);
  EXPECT_EQ(ReadBytes(fSettings.FilePath()), before);
  EXPECT_EQ(name.text(), QStringLiteral("[no format selected]"));
}

TEST_F(WebLayoutDialogTest, TheGlobalFileIsRewrittenOnOkAndLeftOnCancel) {
  const QString file = TWebLayout::DefaultFile();
  const struct {
    const char* Case;
    bool FileThere;
    bool Ok;
  } cases[] = {{"file there, OK", true, true},
               {"file there, Cancel", true, false},
               {"no file, OK", false, true},
               {"no file, Cancel", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    QFile::remove(file);
    // When the file exists it holds type 2 with sizes 300 and 301; otherwise the text is null,
    // meaning defaults.
    const QString before = c.FileThere ? LayoutOfSize(300, 2) : QString();
    if (c.FileThere) Parsed(before)->SaveToFile(file);
    const QByteArray bytesBefore = ReadBytes(file);

    // Runs inside EditGlobalFile's modal loop, once the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TfrmWebLayout*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      // The dialog opens on the file's layout, or on the defaults when there is no file.
      ExpectSameLayout(dialog->LayoutText(), before);
      // Both copy commands are disabled while the program-wide file itself is being edited.
      EXPECT_FALSE(dialog->CopyGlobalAction()->isEnabled());
      EXPECT_FALSE(dialog->CopyCategoryAction()->isEnabled());
      Child<QComboBox>(*dialog, "LayoutType").setCurrentIndex(5);
      Child<QSpinBox>(*dialog->ImageFrame(), "Size").setValue(900);
      if (c.Ok)
        dialog->accept();
      else
        dialog->reject();
    });
    // EditGlobalFile must answer true only for OK.
    EXPECT_EQ(TfrmWebLayout::EditGlobalFile(nullptr, file, fSettings), c.Ok);

    if (c.Ok) {
      TWebLayout reread;
      reread.LoadFromFile(file);
      EXPECT_EQ(reread.Values.flayouttype, 5);
      EXPECT_EQ(reread.Details.Values.FSize, 900);
      // The gallery part is not touched by the edits. It keeps 301 from the file or, with no file,
      // the default gallery size, which this check takes as 150.
      EXPECT_EQ(reread.Gallery.Values.FSize, c.FileThere ? 301 : 150);
    } else {
      // Cancel neither creates the file nor changes one that exists.
      EXPECT_EQ(QFile::exists(file), c.FileThere);
      EXPECT_EQ(ReadBytes(file), bytesBefore);
    }
  }
}

// Album categories made through their own objects: Trips publishes to a website and has its own
// layout; Sea below it takes Trips' layout, Dunes has its own, and Rocks below Dunes takes Dunes';
// Family publishes nowhere.
class WebLayoutCopyTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // The website is saved first so that its id can be given to Trips.
    auto site = TPersObj::CreateNew<TWebsite>();
    site->SetName(QStringLiteral("Harbour"));
    ASSERT_TRUE(site->Save());
    // -1 means no parent or no website. Inherit false keeps a category's own layout; Rocks has
    // empty defaults and inherits.
    fTrips = NewCategory(QStringLiteral("Trips"), -1, site->Id(), LayoutOfSize(700, 1), false);
    fSea = NewCategory(QStringLiteral("Sea"), fTrips, -1, LayoutOfSize(200), true);
    fDunes = NewCategory(QStringLiteral("Dunes"), fTrips, -1, LayoutOfSize(450, 4), false);
    fRocks = NewCategory(QStringLiteral("Rocks"), fDunes, -1, QString(), true);
    fFamily = NewCategory(QStringLiteral("Family"), -1, -1, LayoutOfSize(620, 2), false);
  }

  int NewCategory(const QString& name, int parent, int website, const QString& defaults, bool inherit) {
    auto category = TPersObj::CreateNew<TAlbumCategory>();
    category->SetName(name);
    category->SetParentId(parent);
    category->SetWebsiteId(website);
    category->SetDefaults(defaults);
    category->SetInheritDefaults(inherit);
    // On failure, whatever fShown holds is printed with the message.
    EXPECT_TRUE(category->Save()) << fShown.join('\n').toStdString();
    return category->Id();
  }

  THome fHome;
  TMemorySecretStore fSecrets{false};
  TApplicationSettings fSettings{QString(), &fSecrets};
  // All ids are -1 until SetUp creates the categories.
  int fTrips = -1, fSea = -1, fDunes = -1, fRocks = -1, fFamily = -1;
};

TEST_F(WebLayoutCopyTest, CategoryAndWebsiteSettingsCopyTheEffectiveLayouts) {
  // A null QString marks a disabled command; isNull tells it apart from empty layout text.
  const QString none;  // the command is disabled
  const struct {
    const char* Case;
    int Category;
    QString CategoryLayout, WebsiteLayout;
  } cases[] = {
      {"the category with the website", fTrips, LayoutOfSize(700, 1), LayoutOfSize(700, 1)},
      {"a child that inherits", fSea, LayoutOfSize(700, 1), LayoutOfSize(700, 1)},
      {"a child with its own layout", fDunes, LayoutOfSize(450, 4), LayoutOfSize(700, 1)},
      {"a grandchild that inherits from it", fRocks, LayoutOfSize(450, 4), LayoutOfSize(700, 1)},
      {"no website on the chain", fFamily, LayoutOfSize(620, 2), none},
      {"no category", -1, none, none},
      {"a category that is gone", 99999, none, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    const struct {
      const char* Command;
      // A pointer to a member function picks which action getter a row tests, so both commands
      // share one loop.
      QAction* (TfrmWebLayout::*Action)() const;
      QString Expected;
    } commands[] = {{"Category settings", &TfrmWebLayout::CopyCategoryAction, c.CategoryLayout},
                    {"Website settings", &TfrmWebLayout::CopyWebsiteAction, c.WebsiteLayout}};
    for (const auto& command : commands) {
      SCOPED_TRACE(command.Command);
      // Each command gets a fresh dialog on UnusualLayout, so a disabled command must leave
      // exactly that layout.
      TfrmWebLayout dialog(UnusualLayout(), c.Category, false, nullptr, fSettings);
      QAction* action = (dialog.*command.Action)();
      EXPECT_EQ(action->text(), QString::fromLatin1(command.Command));
      EXPECT_EQ(action->isEnabled(), !command.Expected.isNull());
      // The program-wide copy is enabled in every case, because none of these dialogs edits that
      // file.
      EXPECT_TRUE(dialog.CopyGlobalAction()->isEnabled());
      action->trigger();
      // Rocks, for example, has no layout of its own and inherits. Its category copy gives Dunes'
      // LayoutOfSize(450, 4), and its website copy goes up to Trips' LayoutOfSize(700, 1).
      ExpectSameLayout(dialog.LayoutText(), command.Expected.isNull() ? UnusualLayout() : command.Expected);
    }
  }
  // No message may have been shown in any case or command.
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

}  // namespace
