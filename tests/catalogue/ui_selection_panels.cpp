// The side bar's selection panels on a real archive: entries grouped by
// initial, adding and renaming, and real drops of photo ids on photo rows.

#include "catalogue_support.h"

#include "catalogue/dm_foto.h"
#include "catalogue/foto_ids_mime.h"
#include "catalogue/selection_mime.h"
#include "catalogue/ui/frm_keywords.h"
#include "catalogue/ui/frm_kwaliteit.h"
#include "catalogue/ui/frm_locations.h"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// A drop as the thumbnail list makes it, at a point of a widget.
void DropAt(QWidget* target, const QPoint& at, QMimeData* data) {
  // DropAt owns the mime data and deletes it after both events, which only borrow it, so callers
  // pass a freshly allocated object.
  std::unique_ptr<QMimeData> owned(data);
  // The enter event comes before the drop, as in a real drag, so a widget that decides acceptance
  // on enter sees the same sequence.
  QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  // QDropEvent takes a QPointF, while the enter event takes a QPoint.
  QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
}

void DropPhotosOn(TfrmSelectionPanel& panel, QTreeWidgetItem* item, const std::vector<int>& ids) {
  ASSERT_NE(item, nullptr);
  // visualItemRect is in viewport coordinates, so the events go to the viewport, aimed at the
  // centre of the item's row.
  DropAt(panel.Tree()->viewport(), panel.Tree()->visualItemRect(item).center(), TFotoIdsMime::Create(ids));
}

// The groups of the tree with their entries: "B: beach, Boat".
QStringList Groups(const QTreeWidget* tree) {
  // Top-level items are the initial-letter groups and their children are the entries, which gives
  // one line per group.
  QStringList groups;
  for (int g = 0; g < tree->topLevelItemCount(); ++g) {
    const QTreeWidgetItem* group = tree->topLevelItem(g);
    QStringList entries;
    for (int i = 0; i < group->childCount(); ++i) entries << group->child(i)->text(0);
    groups << group->text(0) + QStringLiteral(": ") + entries.join(QStringLiteral(", "));
  }
  return groups;
}

// The fixture has one batch with four photos, 30 to 33, plus three keywords and three locations
// whose letter case is mixed on purpose.
class SelectionPanelsTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    AddCategory(1, QStringLiteral("Travel"));
    AddSeries(10, 1, QStringLiteral("Summer"));
    AddBatch(20, 10, QStringLiteral("2009"), QStringLiteral("012"));
    // "%.3d" pads to three digits: photo 30 gets 001 and photo 33 gets 004.
    for (int id : {30, 31, 32, 33}) AddPhoto(id, 20, QString::asprintf("%.3d", id - 29));
    AddKeyword(1, QStringLiteral("beach"));
    AddKeyword(2, QStringLiteral("Boat"));
    AddKeyword(3, QStringLiteral("city"));
    for (const char* name : {"Ghent", "antwerp", "Aalst"})
      Exec(QStringLiteral("insert into location values ('%1')").arg(QLatin1String(name)));
    Catalogue().Foto().Locations().Load();
  }
  // Links counts kw_assoc rows whose childid is the keyword, one per linked photo.
  int Links(int keyword) {
    return Count(QStringLiteral("select count(*) from kw_assoc where childid = %1").arg(keyword));
  }

  // Shown, so the tree has its geometry for drops.
  template <class Panel>
  void Show(Panel& panel) {
    // The panel is given a size and shown. qWaitForWindowExposed waits for the window, and the
    // assertion ends the helper if it never appears.
    panel.resize(300, 400);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  }
};

// Create returns null while an instance exists, and Instance points to it. Destroying that
// instance lets Create make a new one.
TEST_F(SelectionPanelsTest, ThereIsOnlyOneKeywordPanel) {
  std::unique_ptr<TfrmKeywords> first(TfrmKeywords::Create(nullptr, Catalogue()));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TfrmKeywords::Instance(), first.get());
  EXPECT_EQ(TfrmKeywords::Create(nullptr, Catalogue()), nullptr);
  first.reset();
  std::unique_ptr<TfrmKeywords> again(TfrmKeywords::Create(nullptr, Catalogue()));
  EXPECT_NE(again, nullptr);
}

// Entries and groups are sorted with letter case ignored, so "Aalst" precedes "antwerp" and
// "beach" precedes "Boat". The five grades sort by name too, and the quality panel offers no add
// edit.
TEST_F(SelectionPanelsTest, PanelsGroupTheirEntriesUnderTheirInitial) {
  std::unique_ptr<TfrmKeywords> keywords(TfrmKeywords::Create(nullptr, Catalogue()));
  TfrmLocations locations(nullptr, Catalogue());
  TfrmKwaliteit qualities(nullptr, Catalogue());
  keywords->Refresh();
  locations.Refresh();
  qualities.Refresh();
  EXPECT_EQ(Groups(keywords->Tree()), QStringList({"B: beach, Boat", "C: city"}));
  EXPECT_EQ(Groups(locations.Tree()), QStringList({"A: Aalst, antwerp", "G: Ghent"}));
  EXPECT_EQ(Groups(qualities.Tree()), QStringList({"A: Average", "E: Excellent", "F: Fair", "G: Good", "P: Poor"}));
  EXPECT_EQ(qualities.AddEdit(), nullptr);  // the grades are fixed
  EXPECT_EQ(keywords->Hint(),
            QStringLiteral("Drag a keyword over one or more selected image(s) to modify their keywords"));
  EXPECT_EQ(locations.Caption(), QStringLiteral("Locations"));
  EXPECT_EQ(qualities.Caption(), QStringLiteral("Image quality"));
}

// Return in the add edit trims "  Bridge " to "Bridge", writes it, files it under B, selects it
// and clears the edit. "CITY" matches "city" with case ignored, so nothing is added (3 + 1 = 4
// keywords) and the existing entry is selected.
TEST_F(SelectionPanelsTest, TypingAKeywordAddsItUnderItsInitialAndSelectsIt) {
  std::unique_ptr<TfrmKeywords> panel(TfrmKeywords::Create(nullptr, Catalogue()));
  panel->Refresh();
  panel->AddEdit()->setText(QStringLiteral("  Bridge "));
  // keyClick sends a real key press, so the edit's own Return handling runs.
  QTest::keyClick(panel->AddEdit(), Qt::Key_Return);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from keywords where keyword = 'Bridge'")), 1);
  EXPECT_EQ(Groups(panel->Tree()), QStringList({"B: beach, Boat, Bridge", "C: city"}));
  EXPECT_EQ(panel->SelectedEntry(), QStringLiteral("Bridge"));
  EXPECT_TRUE(panel->AddEdit()->text().isEmpty());
  // Another letter case finds the keyword there is.
  panel->AddEdit()->setText(QStringLiteral("CITY"));
  // AddTyped returns true when the text is found as well as when it is added.
  EXPECT_TRUE(panel->AddTyped());
  EXPECT_EQ(Count(QStringLiteral("select count(*) from keywords")), 4);
  EXPECT_EQ(panel->SelectedEntry(), QStringLiteral("city"));
}

// Photo 31 is already linked to Boat, so dropping 30, 31 and 32 adds two links for a total of
// three. It emits DataChanged once, naming "TFoto". Repeating the drop adds nothing and emits
// nothing, and id 999 is no photo.
TEST_F(SelectionPanelsTest, DroppingPhotosOnAKeywordLinksEachOnce) {
  std::unique_ptr<TfrmKeywords> panel(TfrmKeywords::Create(nullptr, Catalogue()));
  Show(*panel);
  // QSignalSpy records each emission with its arguments, which are read below.
  QSignalSpy changed(panel.get(), &TfrmSelectionPanel::DataChanged);
  LinkKeyword(31, 2);
  DropPhotosOn(*panel, panel->EntryItem(QStringLiteral("Boat")), {30, 31, 32});
  EXPECT_EQ(Links(2), 3);
  EXPECT_EQ(Links(1), 0);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("TFoto"));
  DropPhotosOn(*panel, panel->EntryItem(QStringLiteral("Boat")), {30, 31, 32});
  EXPECT_EQ(Links(2), 3);
  EXPECT_EQ(changed.count(), 1);  // nothing changed: nobody told
  // Ids that are no photos get no links.
  DropPhotosOn(*panel, panel->EntryItem(QStringLiteral("city")), {999});
  EXPECT_EQ(Links(3), 0);
}

// A drop on a group row, or on the panel outside the tree, applies every selected entry. Photo 30
// links to both beach and city. Then 31 and 32 bring each of them to three.
TEST_F(SelectionPanelsTest, DroppingBesideTheEntriesAppliesEverySelectedOne) {
  std::unique_ptr<TfrmKeywords> panel(TfrmKeywords::Create(nullptr, Catalogue()));
  Show(*panel);
  panel->EntryItem(QStringLiteral("beach"))->setSelected(true);
  panel->EntryItem(QStringLiteral("city"))->setSelected(true);
  // On a group line of the tree.
  DropAt(panel->Tree()->viewport(), panel->Tree()->visualItemRect(panel->Tree()->topLevelItem(0)).center(),
         TFotoIdsMime::Create({30}));
  EXPECT_EQ(Links(1), 1);
  EXPECT_EQ(Links(3), 1);
  EXPECT_EQ(Links(2), 0);
  // On the panel outside the tree.
  DropAt(panel.get(), panel->AddEdit()->geometry().center(), TFotoIdsMime::Create({31, 32}));
  EXPECT_EQ(Links(1), 3);
  EXPECT_EQ(Links(3), 3);
}

// A file-URL drop with the text "30" carries no photo-id format. A photo-id payload with one bad
// token decodes to no ids at all, as the Decode cases show, so even 30 gets no link.
TEST_F(SelectionPanelsTest, DropsThatCarryNoPhotosAreRefused) {
  std::unique_ptr<TfrmKeywords> panel(TfrmKeywords::Create(nullptr, Catalogue()));
  Show(*panel);
  auto* files = new QMimeData;
  files->setUrls({QUrl::fromLocalFile(fDir.filePath(QStringLiteral("x.jpg")))});
  files->setText(QStringLiteral("30"));
  DropAt(panel->Tree()->viewport(), panel->Tree()->visualItemRect(panel->EntryItem(QStringLiteral("beach"))).center(),
         files);
  auto* garbled = new QMimeData;
  garbled->setData(TFotoIdsMime::MimeType, "30,thirty-one");
  DropAt(panel->Tree()->viewport(), panel->Tree()->visualItemRect(panel->EntryItem(QStringLiteral("beach"))).center(),
         garbled);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from kw_assoc")), 0);
}

// The '.' key deletes the selected keyword from the table and the tree. A rename to a name that
// exists with case ignored is refused. "shore" moves the entry from the B group to a new S group.
TEST_F(SelectionPanelsTest, KeywordKeysRemoveAndRenameInPlace) {
  std::unique_ptr<TfrmKeywords> panel(TfrmKeywords::Create(nullptr, Catalogue()));
  Show(*panel);
  QSignalSpy changed(panel.get(), &TfrmSelectionPanel::DataChanged);
  ASSERT_TRUE(panel->SelectEntry(QStringLiteral("Boat")));
  QTest::keyClick(panel->Tree(), '.');
  EXPECT_EQ(Count(QStringLiteral("select count(*) from keywords where keywordid = 2")), 0);
  EXPECT_EQ(Groups(panel->Tree()), QStringList({"B: beach", "C: city"}));

  // Renaming to a keyword there is is refused; another name is written.
  EXPECT_FALSE(panel->RenameEntry(panel->EntryItem(QStringLiteral("beach")), QStringLiteral("CITY")));
  EXPECT_TRUE(panel->RenameEntry(panel->EntryItem(QStringLiteral("beach")), QStringLiteral("shore")));
  // Pending events are processed before the tree is read, so any update queued by the rename has
  // run.
  QCoreApplication::processEvents();
  EXPECT_EQ(Value(QStringLiteral("select keyword from keywords where keywordid = 1")).toString(),
            QStringLiteral("shore"));
  EXPECT_EQ(Groups(panel->Tree()), QStringList({"C: city", "S: shore"}));
  // last() is the most recent emission, and its first argument names "TKeyword" after the rename.
  EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("TKeyword"));
}

// A drop on a location sets that text on photos 30 and 33. Delete removes only the location row
// and the entry, and the photos' locatie text stays.
TEST_F(SelectionPanelsTest, DroppingOnALocationSetsThePhotosLocation) {
  TfrmLocations panel(nullptr, Catalogue());
  Show(panel);
  DropPhotosOn(panel, panel.EntryItem(QStringLiteral("antwerp")), {30, 33});
  EXPECT_EQ(Count(QStringLiteral("select count(*) from foto where locatie = 'antwerp'")), 2);
  panel.AddEdit()->setText(QStringLiteral("Brussels"));
  ASSERT_TRUE(panel.AddTyped());
  EXPECT_EQ(panel.SelectedEntry(), QStringLiteral("Brussels"));
  EXPECT_EQ(Count(QStringLiteral("select count(*) from location where locationoms = 'Brussels'")), 1);
  // Delete takes the name out of the list; photos keep their text.
  ASSERT_TRUE(panel.SelectEntry(QStringLiteral("antwerp")));
  QTest::keyClick(panel.Tree(), Qt::Key_Delete);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from location where locationoms = 'antwerp'")), 0);
  EXPECT_EQ(panel.EntryItem(QStringLiteral("antwerp")), nullptr);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from foto where locatie = 'antwerp'")), 2);
}

// Renaming Ghent to Gent always renames the location row. Separate questions decide whether series
// and photos follow. A single YesToAll answers for both, so only one question is asked.
TEST_F(SelectionPanelsTest, RenamingALocationAsksWhetherSeriesAndPhotosFollow) {
  using A = TLocations::TAnswer;
  const struct {
    const char* name;
    std::vector<A> answers;
    int series, photos;  // rows that carry the new name afterwards
  } cases[] = {
      {"no and no", {A::No, A::No}, 0, 0},
      {"yes and yes", {A::Yes, A::Yes}, 1, 1},
      {"yes to all", {A::YesToAll}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case first restores Ghent in the location table, in every series and on photo 30. In
    // the first case nothing is called Gent yet, so the first update matches no row.
    Exec(QStringLiteral("update location set locationoms = 'Ghent' where locationoms = 'Gent'"));
    Exec(QStringLiteral("update reportage set locatie = 'Ghent'"));
    Exec(QStringLiteral("update foto set locatie = 'Ghent' where fotoid = 30"));
    Catalogue().Foto().Locations().Load();
    TfrmLocations panel(nullptr, Catalogue());
    panel.Refresh();
    size_t asked = 0;
    // at() throws if the panel asks more questions than the case supplies, and asked must end
    // equal to the number of answers.
    panel.SetQuestion([&](const QString&, const QList<A>&) { return c.answers.at(asked++); });
    EXPECT_TRUE(panel.RenameEntry(panel.EntryItem(QStringLiteral("Ghent")), QStringLiteral("Gent")));
    EXPECT_EQ(asked, c.answers.size());
    EXPECT_EQ(Count(QStringLiteral("select count(*) from location where locationoms = 'Gent'")), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from reportage where locatie = 'Gent'")), c.series);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from foto where locatie = 'Gent'")), c.photos);
  }
}

// The grade Good is written as kwaliteit 4 on both photos. The total of 2 shows no other photo had
// that value, and DataChanged fires once.
TEST_F(SelectionPanelsTest, DroppingOnAGradeSetsThePhotosQuality) {
  TfrmKwaliteit panel(nullptr, Catalogue());
  Show(panel);
  QSignalSpy changed(&panel, &TfrmSelectionPanel::DataChanged);
  DropPhotosOn(panel, panel.EntryItem(QStringLiteral("Good")), {31, 32});
  EXPECT_EQ(Count(QStringLiteral("select count(*) from foto where kwaliteit = 4")), 2);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from foto where kwaliteit = 4 and fotoid in (31, 32)")), 2);
  EXPECT_EQ(changed.count(), 1);
}

// A drag of selected entries carries exactly one format. Keywords carry their comma-joined ids, a
// location carries its name and a grade carries its number. Without a selection there is no mime
// data.
TEST_F(SelectionPanelsTest, DraggedEntriesCarryWhatTheThumbnailListsTake) {
  std::unique_ptr<TfrmKeywords> keywords(TfrmKeywords::Create(nullptr, Catalogue()));
  TfrmLocations locations(nullptr, Catalogue());
  TfrmKwaliteit qualities(nullptr, Catalogue());
  const auto keywordId = [&](const char* word) {
    // Count returns the single selected value, which here is the keyword's id.
    return Count(QStringLiteral("select keywordid from keywords where keyword = '%1'").arg(QLatin1String(word)));
  };
  const struct {
    TfrmSelectionPanel* panel;
    QStringList selected;
    QString format;
    QByteArray data;
  } cases[] = {
      {keywords.get(),
       {"Boat", "city"},
       TSelectionMime::KeywordIds,
       QByteArray::number(keywordId("Boat")) + "," + QByteArray::number(keywordId("city"))},
      {&locations, {"Ghent"}, TSelectionMime::Location, QByteArray("Ghent")},
      {&qualities, {"Good"}, TSelectionMime::Quality, QByteArray("4")},
  };
  for (const auto& c : cases) {
    c.panel->Refresh();
    EXPECT_EQ(c.panel->SelectedEntriesMimeData(), nullptr) << "nothing selected yet";
    for (const QString& entry : c.selected) c.panel->EntryItem(entry)->setSelected(true);
    std::unique_ptr<QMimeData> data(c.panel->SelectedEntriesMimeData());
    ASSERT_NE(data, nullptr) << c.format.toStdString();
    EXPECT_EQ(data->formats(), QStringList({c.format}));
    EXPECT_EQ(data->data(c.format), c.data) << c.format.toStdString();
    // Entries are only copied out: a photo drop is what the panels themselves take.
    EXPECT_FALSE(TFotoIdsMime::Carries(data.get()));
  }
}

// Encode joins ids with commas. Decode also accepts semicolons, spaces and newlines as separators.
// Any token that is not a non-negative decimal number, such as "x" or "-4", empties the whole
// result. Create wraps the encoded ids in mime data, and Ids reads them back.
TEST(FotoIdsMimeTest, IdsTravelAsDecimalTextAndOnlyCleanTextCounts) {
  EXPECT_EQ(TFotoIdsMime::Encode({3, 17, 0}), QByteArray("3,17,0"));
  const struct {
    QByteArray data;
    std::vector<int> ids;
  } cases[] = {
      {"3,17,0", {3, 17, 0}}, {"3; 17\n0", {3, 17, 0}}, {"", {}}, {"3,x", {}}, {"-4", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(TFotoIdsMime::Decode(c.data), c.ids) << c.data.toStdString();
  std::unique_ptr<QMimeData> data(TFotoIdsMime::Create({5, 6}));
  EXPECT_TRUE(TFotoIdsMime::Carries(data.get()));
  // The payload is read here by its literal format name, so this checks the exact type string
  // Create uses.
  EXPECT_EQ(data->data(QStringLiteral("application/x-quillora-fotoids")), QByteArray("5,6"));
  EXPECT_EQ(TFotoIdsMime::Ids(data.get()), std::vector<int>({5, 6}));
}

}  // namespace
