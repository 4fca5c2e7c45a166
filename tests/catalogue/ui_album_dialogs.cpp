// The category chooser, the album dialog and the album category dialog on a
// real archive: the chooser's levels and rules, each dialog's modes, checks
// and what OK writes, and the website list of the category dialog.

#include "ui_album_support.h"

#include "catalogue/album.h"
#include "catalogue/album_category.h"
#include "catalogue/ui/frame_combo_tree.h"
#include "catalogue/ui/frm_fav_cat.h"
#include "catalogue/ui/frm_favoriet.h"
#include "catalogue/ui/frm_website.h"
#include "catalogue/ui/web_layout_hook.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <optional>

namespace {

using TMode = TfrmDefaultDlg::TMode;

// Sends a focus-out event straight to the editor, so whatever the dialog does when a field is left
// runs without a shown window or a real focus change.
void Leave(QWidget* editor) {
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(editor, &out);
}

// Finds an editor by its label; qobject_cast yields null when that editor is not a line edit.
QLineEdit* Line(const TfrmDefaultDlg& dialog, const QString& label) {
  return qobject_cast<QLineEdit*>(dialog.Editor(label));
}

// The chooser's nodes as "level:text".
QStringList Nodes(const TframeComboTree& chooser) {
  QStringList nodes;
  // QTreeWidgetItemIterator walks depth first, so each node's children follow it and the list
  // shows the tree's shape.
  for (QTreeWidgetItemIterator it(chooser.Tree()); *it; ++it)
    nodes << QStringLiteral("%1:%2").arg(TframeComboTree::Level(*it)).arg((*it)->text(0));
  return nodes;
}

// The layout dialog's hook for one test: it records what it was given and answers answer.
class TLayoutHookScope {
 public:
  // Replaces the static TWebLayoutHook::EditWebLayout while this object lives. The lambda stores
  // its arguments in the fields below and returns answer, where nullopt stands for a cancelled
  // layout dialog.
  explicit TLayoutHookScope(std::optional<QString> answer) {
    TWebLayoutHook::EditWebLayout = [this, answer](QWidget* parent, const QString& layout, int categoryId) {
      Parent = parent;
      Layout = layout;
      CategoryId = categoryId;
      return answer;
    };
  }
  // Clearing the hook on destruction keeps one test's stub from reaching the next; copying is
  // deleted because the installed lambda holds this pointer.
  ~TLayoutHookScope() { TWebLayoutHook::EditWebLayout = {}; }
  TLayoutHookScope(const TLayoutHookScope&) = delete;
  TLayoutHookScope& operator=(const TLayoutHookScope&) = delete;

  QWidget* Parent = nullptr;
  QString Layout;
  int CategoryId = 0;
};

// The layout text the stub dialog hands back, with lines ending in CRLF; tests check that it
// reaches the database unchanged.
const QString kHookLayout = QStringLiteral("TWebLayout.flayouttype=4\r\nTDetailsLayout.FSize=720\r\n");

class AlbumDialogsTest : public AlbumWindowsTest {
 protected:
  void SetUp() override {
    AlbumWindowsTest::SetUp();
    // Two websites are added, 7 with a URL and 8 without. Two category chains follow: Trips(1)
    // with website 7 and web directory trips, Sea(2) with web directory sea below it, and Dunes(3)
    // below Sea; then Family(4), Kids(5), Games(6), Chess(9) and Openings(10), each below the one
    // before. Album 20, Beach, belongs to Sea.
    AddWebsite(7, QStringLiteral("Harbour"), QStringLiteral("http://harbour.test"));
    AddWebsite(8, QStringLiteral("Attic"));
    AddFavCats({{1, -1, "Trips", "", 7, "trips"},
                {2, 1, "Sea", "", -1, "sea"},
                {3, 2, "Dunes"},
                {4, -1, "Family"},
                {5, 4, "Kids"},
                {6, 5, "Games"},
                {9, 6, "Chess"},
                {10, 9, "Openings"}});
    AddAlbum(20, 2, QStringLiteral("Beach"));
    // The local directory must exist for the category dialog to take it.
    fPhotos = fDir.filePath(QStringLiteral("photos"));
    QDir().mkpath(fPhotos);
    // Only Trips gets a local folder; Sea's albums derive their local path from it, as the path
    // test below shows.
    Exec(QStringLiteral("update favcat set localdirectory = %1 where favcatid = 1").arg(QuotedStr(fPhotos)));
  }
  QString fPhotos;
};

TEST_F(AlbumDialogsTest, TheChooserReadsCategoriesDownToItsDeepestLevel) {
  TframeComboTree chooser;
  EXPECT_EQ(chooser.TreeHeight(), 200);
  EXPECT_EQ(chooser.Id(), -1);
  EXPECT_EQ(chooser.MaxLevel(), 1);
  EXPECT_TRUE(chooser.ShowRoot());
  EXPECT_EQ(chooser.Text(), QStringLiteral("[None]"));
  // With max level 1 and the root shown, the root sits at level 0 and the fill stops at level 2,
  // so Dunes below Sea and Games below Kids are left out; each level is sorted by name.
  chooser.FillCategories(Catalogue().Album());
  EXPECT_EQ(Nodes(chooser), QStringList({"0:Root category", "1:Family", "2:Kids", "1:Trips", "2:Sea"}));

  chooser.SetShowRoot(false);
  chooser.SetMaxLevel(-1);  // all five levels
  // Excluding Sea (2) drops it together with Dunes below it, leaving Trips without children.
  chooser.SetExcludedId(2);
  chooser.FillCategories(Catalogue().Album());
  EXPECT_EQ(Nodes(chooser), QStringList({"0:Family", "1:Kids", "2:Games", "3:Chess", "4:Openings", "0:Trips"}));

  // Choosing: a node above minLevel is refused, a click that only expands does not count.
  QSignalSpy changed(&chooser, &TframeComboTree::OnChange);
  chooser.SetMinLevel(1);
  chooser.ToggleDropDown();
  EXPECT_TRUE(chooser.IsDropped());
  EXPECT_EQ(chooser.Tree()->height(), 200);
  // With min level 1, Family at level 0 is refused: ChooseNode returns false and the tree stays
  // dropped.
  EXPECT_FALSE(chooser.ChooseNode(chooser.Tree()->topLevelItem(0)));
  EXPECT_TRUE(chooser.IsDropped());
  // Games (id 6, level 2) is accepted: the tree folds, the field and the id follow, and OnChange
  // fires once.
  EXPECT_TRUE(chooser.ChooseNode(chooser.FindNode(6)));
  EXPECT_FALSE(chooser.IsDropped());
  EXPECT_EQ(chooser.Text(), QStringLiteral("Games"));
  EXPECT_EQ(chooser.Id(), 6);
  EXPECT_EQ(changed.size(), 1);

  // Setting the id: a node above minLevel is not found; nothing found empties the field.
  chooser.SetId(4);
  // Family lies below the minimum level, so SetId(4) finds nothing: the id is -1, the field is
  // empty and OnChange does not fire.
  EXPECT_EQ(chooser.Id(), -1);
  EXPECT_EQ(chooser.Text(), QString());
  EXPECT_EQ(changed.size(), 1);
  // A found id also selects the node in the tree and emits OnChange, raising the count to 2.
  chooser.SetId(10);
  EXPECT_EQ(chooser.Text(), QStringLiteral("Openings"));
  EXPECT_EQ(chooser.Tree()->currentItem()->text(0), QStringLiteral("Openings"));
  EXPECT_EQ(changed.size(), 2);
}

TEST_F(AlbumDialogsTest, TheChooserTakesNodesAddedByHand) {
  TframeComboTree chooser;
  chooser.AddTopNode(QStringLiteral("Colours"));
  // No parent is given, so Red goes under Colours, the last node added.
  chooser.AddChildNode(QStringLiteral("Red"), 1);
  chooser.AddChildNode(QStringLiteral("Blue"), 2);  // the last node is not top-level: beside it
  QTreeWidgetItem* shapes = chooser.AddTopNode(QStringLiteral("Shapes"));
  // An explicit parent overrides that placement.
  chooser.AddChildNode(QStringLiteral("Round"), 3, shapes);
  EXPECT_EQ(Nodes(chooser), QStringList({"0:Colours", "1:Red", "1:Blue", "0:Shapes", "1:Round"}));
  chooser.SetId(3);
  EXPECT_EQ(chooser.Text(), QStringLiteral("Round"));
  // A node without data gives -1.
  chooser.ChooseNode(shapes);
  // Shapes was added without data, so choosing it gives id -1.
  EXPECT_EQ(chooser.Id(), -1);
  // The field and the button drop the tree down and fold it again.
  QTest::mouseClick(chooser.Field(), Qt::LeftButton);
  EXPECT_TRUE(chooser.IsDropped());
  QTest::mouseClick(chooser.Button(), Qt::LeftButton);
  EXPECT_FALSE(chooser.IsDropped());
  // Folding sets the tree's height to 0, against 200 while it is dropped.
  EXPECT_EQ(chooser.Tree()->height(), 0);
}

TEST_F(AlbumDialogsTest, CaptionsAndWhatEachModeLetsTheUserDo) {
  auto album = TPersObj::CreateLoaded<TAlbum>(20);
  auto category = TPersObj::CreateLoaded<TAlbumCategory>(2);
  TfrmFavoriet view(nullptr, Catalogue(), album.get(), TMode::View);
  // Captions read "<mode> Album: <name>", with the name empty for a new album.
  EXPECT_EQ(view.windowTitle(), QStringLiteral("View Album: Beach"));
  EXPECT_EQ(TfrmFavCat(nullptr, Catalogue(), category.get(), TMode::Modify).windowTitle(),
            QStringLiteral("Modify Album category: Sea"));
  EXPECT_EQ(TfrmFavoriet(nullptr, Catalogue()).windowTitle(), QStringLiteral("New Album: "));
  QStringList pages;
  for (int i = 0; i < view.Pages()->count(); ++i) pages << view.Pages()->tabText(i);
  EXPECT_EQ(pages, QStringList({"Album", "Description", "HTML Album", "File locations"}));

  // View mode: nothing to edit; the layout command needs an editor and edit mode.
  EXPECT_TRUE(Line(view, QStringLiteral("Name"))->isReadOnly());
  EXPECT_FALSE(view.CategoryChooser()->isEnabled());
  // The layout command stays hidden until SetEditLayout supplies an editor; after that it shows
  // but stays disabled while the dialog is in view mode.
  EXPECT_FALSE(view.EditLayoutAction()->isVisible());
  view.SetEditLayout([](QString& layout, int) {
    layout = QStringLiteral("TDetailsLayout.FSize=500");
    return true;
  });
  EXPECT_TRUE(view.EditLayoutAction()->isVisible());
  EXPECT_FALSE(view.EditLayoutAction()->isEnabled());
  EXPECT_FALSE(view.EditHtmlAction()->isEnabled());
  // EditObject switches to edit mode: the name becomes editable and the layout command enabled,
  // while the local path field stays read-only because it follows the other fields.
  view.EditObject();
  EXPECT_FALSE(Line(view, QStringLiteral("Name"))->isReadOnly());
  EXPECT_TRUE(view.EditLayoutAction()->isEnabled());
  EXPECT_TRUE(view.LocalPathField()->isReadOnly());
  // "Edit Html" only on the description page.
  EXPECT_FALSE(view.EditHtmlAction()->isEnabled());
  // Page 1 is the Description page, the only one on which Edit Html is enabled.
  view.Pages()->setCurrentIndex(1);
  EXPECT_TRUE(view.EditHtmlAction()->isEnabled());
  view.SetEditHtml([](QString& text) {
    text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
    return true;
  });
  qobject_cast<QPlainTextEdit*>(view.Editor(QStringLiteral("Description")))->setPlainText(QStringLiteral("Sand"));
  // The HTML editor wraps the description and the layout editor replaces the layout. OK writes
  // both to album 20's row, and the layout command is disabled again afterwards.
  view.EditHtmlAction()->trigger();
  view.EditLayoutAction()->trigger();
  ASSERT_TRUE(view.Ok());
  EXPECT_EQ(Value(QStringLiteral("select favdata from favorieten where favorietid = 20")).toString(),
            QStringLiteral("<b>Sand</b>"));
  EXPECT_EQ(Value(QStringLiteral("select favlayout from favorieten where favorietid = 20")).toString(),
            QStringLiteral("TDetailsLayout.FSize=500"));
  EXPECT_FALSE(view.EditLayoutAction()->isEnabled());
}

TEST_F(AlbumDialogsTest, TheAlbumDialogChecksNameAndCategory) {
  const struct {
    int category;
    QString name;
    QString categoryError, nameError;
  } cases[] = {
      {-1, "", "Select or add a category", "Album name"},
      {2, " ", "", "Album name"},
      {-1, "Dunes", "Select or add a category", ""},
      {3, "Dunes", "", ""},
  };
  for (const auto& c : cases) {
    TfrmFavoriet dialog(nullptr, Catalogue());
    // A category of -1 leaves none chosen, and a name of a single space counts as missing.
    dialog.PresetCategory(c.category);
    Line(dialog, QStringLiteral("Name"))->setText(c.name);
    EXPECT_EQ(dialog.FieldError(dialog.CategoryChooser()), c.categoryError) << c.category;
    EXPECT_EQ(dialog.FieldError(dialog.Editor(QStringLiteral("Name"))), c.nameError) << c.name.toStdString();
    // OK is enabled only when neither field reports an error.
    EXPECT_EQ(dialog.OkAction()->isEnabled(), c.categoryError.isEmpty() && c.nameError.isEmpty());
  }
}

TEST_F(AlbumDialogsTest, LeavingFieldsFillsTitleAndExtensionAndThePathsFollowTheTyping) {
  TfrmFavoriet dialog(nullptr, Catalogue());
  QLineEdit* name = Line(dialog, QStringLiteral("Name"));
  QLineEdit* title = Line(dialog, QStringLiteral("Page title"));
  QLineEdit* page = Line(dialog, QStringLiteral("Filename (.html)"));
  name->setText(QStringLiteral("Sand: dunes"));
  // Leaving the name fills the page title only while the title is empty; a second name leaves the
  // filled title alone.
  Leave(name);
  EXPECT_EQ(title->text(), QStringLiteral("Sand: dunes"));
  name->setText(QStringLiteral("Other"));
  Leave(name);
  EXPECT_EQ(title->text(), QStringLiteral("Sand: dunes"));  // only an empty title takes the name

  const struct {
    const char* typed;
    const char* left;
  } pages[] = {{"index", "index.html"}, {"index.htm", "index.html"}, {"a.b.HTML", "a.b.html"}, {"", ""}};
  for (const auto& c : pages) {
    // Leaving the page name forces a .html extension: a missing one is added, while .htm and
    // upper-case HTML become .html and the rest keeps its case. An empty field stays empty.
    page->setText(QString::fromUtf8(c.typed));
    Leave(page);
    EXPECT_EQ(page->text(), QString::fromUtf8(c.left));
  }

  // Sea lies under Trips, which has a website and a local folder.
  dialog.PresetCategory(2);
  // Typing the name after presetting the category drives both paths. The colon becomes an
  // underscore; the local path joins Trips' local folder, sea and the name, and the URL joins
  // Harbour's URL, trips, sea and the name.
  name->setText(QStringLiteral("Sand: dunes"));
  EXPECT_EQ(dialog.LocalPathField()->text(), fPhotos + QStringLiteral("/sea/Sand_ dunes"));
  EXPECT_EQ(dialog.UrlField()->text(), QStringLiteral("http://harbour.test/trips/sea/Sand_ dunes"));
  // A typed directory replaces the name-derived last part in both paths.
  Line(dialog, TfrmFavoriet::DirectoryLabel)->setText(QStringLiteral("sand"));
  EXPECT_EQ(dialog.LocalPathField()->text(), fPhotos + QStringLiteral("/sea/sand"));
  EXPECT_EQ(dialog.UrlField()->text(), QStringLiteral("http://harbour.test/trips/sea/sand"));
  // Nothing is written before OK.
  EXPECT_EQ(Count(QStringLiteral("select count(*) from favorieten")), 1);
}

TEST_F(AlbumDialogsTest, OkWritesTheAlbumAndANewCategoryCanBeAddedOnTheWay) {
  TfrmFavoriet dialog(nullptr, Catalogue());
  // A new album starts with select checked and its web layout taken from the category settings.
  EXPECT_TRUE(dialog.SelectChecked());
  EXPECT_EQ(qobject_cast<QComboBox*>(dialog.Editor(QStringLiteral("Web-layout source")))->currentText(),
            QStringLiteral("Album category settings"));
  // The category dialog stub fills in only a name and presses OK, returning Accepted when that
  // save succeeds.
  dialog.SetRunCategoryDialog([](TfrmDefaultDlg& category) {
    Line(category, QStringLiteral("Name"))->setText(QStringLiteral("Rivers"));
    return category.Ok() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  // NewCategory runs the stub, and the new category becomes the album's chosen one.
  dialog.NewCategory();
  EXPECT_EQ(dialog.CategoryChooser()->Text(), QStringLiteral("Rivers"));
  Line(dialog, QStringLiteral("Name"))->setText(QStringLiteral("Rapids"));
  // The combo index is stored as favlayoutsource, 2 here.
  qobject_cast<QComboBox*>(dialog.Editor(QStringLiteral("Web-layout source")))->setCurrentIndex(2);
  Line(dialog, QStringLiteral("Page title"))->setText(QStringLiteral("White water"));
  Line(dialog, QStringLiteral("Filename (.html)"))->setText(QStringLiteral("rapids.html"));
  Line(dialog, TfrmFavoriet::DirectoryLabel)->setText(QStringLiteral("rapids"));
  ASSERT_TRUE(dialog.Ok()) << fShown.join('\n').toStdString();
  // The join also checks that Rivers was stored as a root category, with no parent.
  EXPECT_EQ(Count(QStringLiteral("select count(*) from favorieten f join favcat c on c.favcatid = f.favcatid where "
                                 "c.favcategorienaam = 'Rivers' and c.parentcatid is null and f.favomschrijving = "
                                 "'Rapids' and f.favlayoutsource = 2 and f.favpagetitle = 'White water' and "
                                 "f.favpagename = 'rapids.html' and f.favlocaldir = 'rapids'")),
            1);
}

TEST_F(AlbumDialogsTest, TheParentChooserLeavesOutTheCategoryAndItsDescendants) {
  auto trips = TPersObj::CreateLoaded<TAlbumCategory>(1);
  TfrmFavCat dialog(nullptr, Catalogue(), trips.get(), TMode::Modify);
  // Trips is being edited, so it and its subtree (Sea, Dunes) are left out of the parent chooser;
  // the Family chain stops at Chess on level 4.
  EXPECT_EQ(Nodes(*dialog.ParentChooser()),
            QStringList({"0:Root category", "1:Family", "2:Kids", "3:Games", "4:Chess"}));
  EXPECT_EQ(dialog.ParentChooser()->Text(), QString());  // a root category
  // Choosing Kids and pressing OK stores 5 as Trips' parent.
  dialog.ParentChooser()->ChooseNode(dialog.ParentChooser()->FindNode(5));
  ASSERT_TRUE(dialog.Ok()) << fShown.join('\n').toStdString();
  EXPECT_EQ(Value(QStringLiteral("select parentcatid from favcat where favcatid = 1")).toInt(), 5);

  // The root node makes it a root category again, stored as NULL.
  dialog.EditObject();
  // EditObject reopens the dialog for editing after OK. The root node carries no id, so the parent
  // becomes -1 and is stored as NULL.
  dialog.ParentChooser()->ChooseNode(dialog.ParentChooser()->Tree()->topLevelItem(0));
  EXPECT_EQ(dialog.ParentChooser()->Id(), -1);
  ASSERT_TRUE(dialog.Ok());
  EXPECT_TRUE(Value(QStringLiteral("select parentcatid from favcat where favcatid = 1")).isNull());
}

TEST_F(AlbumDialogsTest, TheWebsiteListShowsTheEffectiveWebsiteAndIsFreeOnlyWithoutOneAbove) {
  const struct {
    int category;
    QString shown;
    bool enabled;
  } cases[] = {
      {1, "Harbour", true},   // its own
      {3, "Harbour", false},  // from Trips, two levels up
      {4, "[None]", true},    // none on the chain
  };
  for (const auto& c : cases) {
    auto category = TPersObj::CreateLoaded<TAlbumCategory>(c.category);
    TfrmFavCat dialog(nullptr, Catalogue(), category.get(), TMode::Modify);
    EXPECT_EQ(dialog.WebsiteList()->currentText(), c.shown) << c.category;
    EXPECT_EQ(dialog.WebsiteList()->isEnabled(), c.enabled) << c.category;
    // The list starts with "[new website]" and ends with "[None]" in every case.
    EXPECT_EQ(dialog.WebsiteList()->itemText(0), QStringLiteral("[new website]"));
    EXPECT_EQ(dialog.WebsiteList()->itemText(dialog.WebsiteList()->count() - 1), QStringLiteral("[None]"));
    // Pressing OK and then editing again must not unlock a list that was locked.
    ASSERT_TRUE(dialog.Ok());
    dialog.EditObject();
    EXPECT_FALSE(dialog.WebsiteList()->isEnabled() && !c.enabled);
  }
  // The inherited website was shown, not made Dunes' own.
  EXPECT_TRUE(Value(QStringLiteral("select websiteid from favcat where favcatid = 3")).isNull());

  // A new category below a chain with a website: defaults inherited, no website of its own.
  TfrmFavCat below(nullptr, Catalogue());
  // A new category under Sea: the inherit-defaults box comes checked and the website list is
  // locked on "[None]".
  below.PresetParent(2);
  EXPECT_TRUE(qobject_cast<QCheckBox*>(below.Editor(QStringLiteral("Use web-layout defaults from parent category")))
                  ->isChecked());
  EXPECT_FALSE(below.WebsiteList()->isEnabled());
  EXPECT_EQ(below.WebsiteList()->currentText(), QStringLiteral("[None]"));

  // While the list is free, a new parent brings its chain's website.
  TfrmFavCat free(nullptr, Catalogue());
  // Kids' chain has no website, so the list is free; choosing Sea as the parent then shows Harbour
  // from Trips.
  free.PresetParent(5);
  EXPECT_TRUE(free.WebsiteList()->isEnabled());
  free.ParentChooser()->ChooseNode(free.ParentChooser()->FindNode(2));
  EXPECT_EQ(free.WebsiteList()->currentText(), QStringLiteral("Harbour"));
  // The user's choice of Attic overrides the shown website and is stored as websiteid 8, along
  // with parent 2 and inherit_defaults 'T'.
  free.WebsiteList()->setCurrentIndex(free.WebsiteList()->findText(QStringLiteral("Attic")));
  Line(free, QStringLiteral("Name"))->setText(QStringLiteral("Boats"));
  ASSERT_TRUE(free.Ok()) << fShown.join('\n').toStdString();
  EXPECT_EQ(Count(QStringLiteral("select count(*) from favcat where favcategorienaam = 'Boats' and websiteid = 8 "
                                 "and parentcatid = 2 and inherit_defaults = 'T'")),
            1);
}

TEST_F(AlbumDialogsTest, TheCategoryDialogChecksAndFillsItsFields) {
  TfrmFavCat dialog(nullptr, Catalogue());
  QLineEdit* name = Line(dialog, QStringLiteral("Name"));
  QLineEdit* web = Line(dialog, QStringLiteral("Web directory"));
  QLineEdit* local = Line(dialog, QStringLiteral("Local directory"));
  // A new category dialog starts with an empty name; this is an error, and it keeps OK disabled.
  EXPECT_EQ(dialog.FieldError(name), QStringLiteral("Category name"));
  EXPECT_FALSE(dialog.OkAction()->isEnabled());
  EXPECT_EQ(web->toolTip(), TfrmFavCat::WebDirectoryHint);
  // The local directory must exist on disk; pointing at an existing folder clears the error.
  local->setText(fDir.filePath(QStringLiteral("missing")));
  EXPECT_EQ(dialog.FieldError(local), QStringLiteral("Local directory not found"));
  local->setText(fDir.path());
  EXPECT_EQ(dialog.FieldError(local), QString());

  name->setText(QStringLiteral("Boats"));
  // Leaving the name copies it into an empty web directory; once the web directory holds text, a
  // new name leaves it alone.
  Leave(name);
  EXPECT_EQ(web->text(), QStringLiteral("Boats"));
  web->setText(QStringLiteral("/boats"));
  name->setText(QStringLiteral("Ships"));
  Leave(name);
  EXPECT_EQ(web->text(), QStringLiteral("/boats"));
  // OK fills an empty web directory too.
  web->clear();
  bool edited = false;
  // The layout editor is given the parent id, -1 here because the new category has no parent.
  dialog.SetEditLayout([&](QString& layout, int parent) {
    edited = true;
    EXPECT_EQ(parent, -1);
    layout = QStringLiteral("TDetailsLayout.FSize=800");
    return true;
  });
  dialog.EditLayoutDefaults();
  EXPECT_TRUE(edited);
  // OK copies the name Ships into the cleared web directory and stores the edited layout as
  // favcatdefaults, with no parent and no website.
  ASSERT_TRUE(dialog.Ok()) << fShown.join('\n').toStdString();
  EXPECT_EQ(Count(QStringLiteral("select count(*) from favcat where favcategorienaam = 'Ships' and webdirectory = "
                                 "'Ships' and parentcatid is null and websiteid is null and favcatdefaults = "
                                 "'TDetailsLayout.FSize=800'")),
            1);
}

TEST_F(AlbumDialogsTest, ANewWebsiteJoinsTheListChosen) {
  auto family = TPersObj::CreateLoaded<TAlbumCategory>(4);
  TfrmFavCat dialog(nullptr, Catalogue(), family.get(), TMode::Modify);
  int runs = 0;
  dialog.SetRunWebsiteDialog([&](TfrmDefaultDlg& website) {
    ++runs;
    Line(website, QStringLiteral("Name"))->setText(QStringLiteral("Garden"));
    return website.Ok() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  // Activating entry 0, "[new website]", runs the website dialog stub once; the saved website is
  // added to the list and chosen.
  dialog.WebsiteList()->activated(0);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(dialog.WebsiteList()->currentText(), QStringLiteral("Garden"));
  // OK links Family to the new website.
  ASSERT_TRUE(dialog.Ok());
  EXPECT_EQ(Count(QStringLiteral("select count(*) from favcat c join website w on w.websiteid = c.websiteid "
                                 "where c.favcatid = 4 and w.name = 'Garden'")),
            1);
}

TEST_F(AlbumDialogsTest, TheAlbumDialogStoresWhatTheLayoutDialogAnswers) {
  const struct {
    const char* Case;
    std::optional<QString> Answer;
    QString Stored;
  } cases[] = {{"OK", kHookLayout, kHookLayout}, {"Cancel", std::nullopt, QStringLiteral("TDetailsLayout.FSize=300")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // The stored layout is reset every round, because the OK round overwrites it.
    Exec(QStringLiteral("update favorieten set favlayout = 'TDetailsLayout.FSize=300' where favorietid = 20"));
    // The hook is installed for this round only and is cleared when the round ends.
    TLayoutHookScope hook(c.Answer);
    auto album = TPersObj::CreateLoaded<TAlbum>(20);
    TfrmFavoriet dialog(nullptr, Catalogue(), album.get(), TMode::Modify);
    ASSERT_TRUE(dialog.EditLayoutAction()->isVisible());
    // The command calls the hook with the dialog as parent, the album's stored layout, and its
    // category id, which is Sea's 2.
    dialog.EditLayoutAction()->trigger();
    EXPECT_EQ(hook.Parent, &dialog);
    EXPECT_EQ(hook.Layout, QStringLiteral("TDetailsLayout.FSize=300"));
    EXPECT_EQ(hook.CategoryId, 2);
    ASSERT_TRUE(dialog.Ok()) << fShown.join('\n').toStdString();
    // An answer is stored on OK, while nullopt, a cancelled layout dialog, keeps the old layout.
    EXPECT_EQ(Value(QStringLiteral("select favlayout from favorieten where favorietid = 20")).toString(), c.Stored);
  }
}

TEST_F(AlbumDialogsTest, TheCategoryDialogStoresWhatTheLayoutDialogAnswersAsItsDefaults) {
  Exec(QStringLiteral("update favcat set favcatdefaults = 'TDetailsLayout.FSize=500' where favcatid = 5"));
  TLayoutHookScope hook(kHookLayout);
  auto kids = TPersObj::CreateLoaded<TAlbumCategory>(5);
  TfrmFavCat dialog(nullptr, Catalogue(), kids.get(), TMode::Modify);
  QAction* command = nullptr;
  // The command has no accessor, so it is found among the dialog's actions by its text; if several
  // match, the last one wins.
  for (QAction* action : dialog.findChildren<QAction*>())
    if (action->text() == QStringLiteral("Set weblayout defaults")) command = action;
  ASSERT_NE(command, nullptr);
  ASSERT_TRUE(command->isVisible());
  command->trigger();
  EXPECT_EQ(hook.Parent, &dialog);
  // The hook receives the category's own stored defaults as the layout to edit.
  EXPECT_EQ(hook.Layout, QStringLiteral("TDetailsLayout.FSize=500"));
  EXPECT_EQ(hook.CategoryId, 4);  // the parent's layouts are the ones to copy
  ASSERT_TRUE(dialog.Ok()) << fShown.join('\n').toStdString();
  // On OK the answer becomes Kids' favcatdefaults.
  EXPECT_EQ(Value(QStringLiteral("select favcatdefaults from favcat where favcatid = 5")).toString(), kHookLayout);
}

}  // namespace
