// The photo browser's commands and the layouts of every browse window on the offscreen platform over
// real archives: the split sizes kept in the settings, the wheel over the combo boxes, deleting with
// every answer, renumbering, changing series and photographer in the archive, the drag data, the
// signals for the commands of other windows, and the spreadsheet export read back from the file.

#include "browse_support.h"

#include "browse/ui/browse_list_model.h"
#include "browse/ui/frm_data_browser.h"
#include "browse/ui/frm_foto_viewer.h"
#include "catalogue/foto.h"
#include "catalogue/foto_ids_mime.h"
#include "qt_printers.h"
#include "store/photographer_list.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

namespace {

using TAnswer = TfrmDefaultDlg::TAnswer;

// Fixture for the browse window tests: every test starts from the archive that Fill writes in
// SetUp, and every window is built over fSettings, so what a layout stores can be read back from
// the settings.
class PhotoBrowserTest : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    Fill();
  }
  // Builds a browser of the given type over the test catalogue and the fixture's settings, sized
  // width by 500 and shown at once so that layouts, splits and focus act as on screen; the default
  // width of 700 is meant to stay narrower than the screen.
  std::unique_ptr<TfrmDataBrowser> Window(TBrowserType type = TBrowserType::Fotos, int width = 700) {
    auto window = std::make_unique<TfrmDataBrowser>(nullptr, Catalogue(), type, fSettings.get());
    window->resize(width, 500);
    window->show();
    return window;
  }
  // Reads the model's ids row by row, so comparisons with it check the listed order as well as
  // which photos are listed.
  static std::vector<int> ListedIds(TfrmBrowser& window) {
    std::vector<int> ids;
    for (int row = 0; row < window.Model()->rowCount(); ++row) ids.push_back(window.Model()->IdAt(row));
    return ids;
  }
  // Selects exactly the rows of ids.
  static void Select(TfrmBrowser& window, const std::vector<int>& ids) {
    QItemSelectionModel* selection = window.List()->selectionModel();
    // Clearing first makes the selection exact; each later Select with Rows adds one whole row
    // without dropping the rows chosen before it.
    selection->clear();
    for (const int id : ids)
      selection->select(window.Model()->index(window.Model()->RowOf(id), 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Counts how many of ids still have a row in foto, one query per id, so a deleted id adds 0:
  // with 101 deleted, {100, 101, 102} gives 2.
  int PhotoCount(const std::vector<int>& ids) {
    int count = 0;
    for (const int id : ids) count += Count(QStringLiteral("select count(*) from foto where fotoid = %1").arg(id));
    return count;
  }
};

// --- layouts ----------------------------------------------------------------------------------------

TEST_F(PhotoBrowserTest, LayoutsStoreTheirSplitOnLeavingAndRestoreItOnEntering) {
  auto window = Window();
  // A window wider than its screen uses the wide-width settings instead (see
  // AWindowWiderThanItsScreenKeepsItsOwnSideWidths), so the plain stored widths are only exercised
  // below the screen width.
  ASSERT_LT(window->width(), window->screen()->geometry().width());
  window->OpenOn("Series", "10");
  // Photo 101 is made current and the list focused so each step can check that switching layouts
  // keeps both the current photo and the focus.
  ASSERT_TRUE(window->FocusId(101));
  window->List()->setFocus();
  // Stored too narrow: the list beside the panel is widened.
  fSettings->SetInteger(TIntSetting::LeftBrowserWidth, 50);

  // One layout switch by its Ctrl+Alt shortcut; userSize is dragged after entering and must be
  // found in setting once the next step has left the layout, and a userSize of 0 means no drag and
  // no check.
  struct Step {
    Qt::Key key;
    TBrowserLayout layout;
    const char* action;
    int restored;  // the list's width or height on entering
    int userSize;  // what the user drags the split to before the next step
    TIntSetting setting;
  };
  // Trace: Left is entered with 50 stored and widened to 400, then dragged to 250; leaving for
  // Bottom stores 250 in LeftBrowserWidth, which the fifth step restores. Right is dragged to 90,
  // which the sixth step finds too narrow and widens to 400. FullScreen reports a split of 0.
  const Step steps[] = {
      {Qt::Key_L, TBrowserLayout::Left, "acBrowserLeft", 400, 250, TIntSetting::LeftBrowserWidth},
      {Qt::Key_B, TBrowserLayout::Bottom, "acBrowserBottom", 150, 120, TIntSetting::BottomBrowserHeight},
      {Qt::Key_R, TBrowserLayout::Right, "acBrowserRight", 200, 90, TIntSetting::RightBrowserWidth},
      {Qt::Key_T, TBrowserLayout::Top, "acBrowserTop", 150, 130, TIntSetting::TopBrowserHeight},
      {Qt::Key_L, TBrowserLayout::Left, "acBrowserLeft", 250, 0, TIntSetting::LeftBrowserWidth},
      // 90 stored: widened.
      {Qt::Key_R, TBrowserLayout::Right, "acBrowserRight", 400, 0, TIntSetting::RightBrowserWidth},
      {Qt::Key_F, TBrowserLayout::FullScreen, "acBrowserFullScreen", 0, 0, TIntSetting::LeftBrowserWidth},
  };
  const Step* previous = nullptr;
  for (const Step& step : steps) {
    SCOPED_TRACE(int(step.layout));
    QTest::keyClick(window->List(), step.key, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(window->Layout(), step.layout);
    // Read only after the switch: the size dragged in the previous layout must have been written
    // to that layout's setting by the time it was left.
    if (previous && previous->userSize > 0) {
      EXPECT_EQ(fSettings->Integer(previous->setting), previous->userSize);
    }
    EXPECT_EQ(window->SplitSize(), step.restored);
    EXPECT_EQ(window->ImagePanel()->isVisible(), step.layout != TBrowserLayout::FullScreen);
    // Left, Top and FullScreen put the list first in the splitter and Right and Bottom put it
    // after the image panel; Top and Bottom split vertically, the others horizontally.
    const bool listFirst = step.layout == TBrowserLayout::Left || step.layout == TBrowserLayout::Top ||
                           step.layout == TBrowserLayout::FullScreen;
    EXPECT_EQ(window->Splitter()->indexOf(window->List()), listFirst ? 0 : 1);
    EXPECT_EQ(
        window->Splitter()->orientation(),
        step.layout == TBrowserLayout::Top || step.layout == TBrowserLayout::Bottom ? Qt::Vertical : Qt::Horizontal);
    EXPECT_EQ(window->CurrentId(), 101);
    EXPECT_EQ(window->focusWidget(), window->List());
    EXPECT_TRUE(window->Action(step.action)->isChecked());
    if (step.userSize > 0) {
      // The drag is imitated by handing the splitter its own total anew, with userSize on the
      // list's side: say a total of 690 and 250 with the list first gives {250, 440}.
      const int total = window->Splitter()->sizes().value(0) + window->Splitter()->sizes().value(1);
      window->Splitter()->setSizes(window->Splitter()->indexOf(window->List()) == 0
                                       ? QList<int>{step.userSize, total - step.userSize}
                                       : QList<int>{total - step.userSize, step.userSize});
      ASSERT_EQ(window->SplitSize(), step.userSize);
    }
    previous = &step;
  }
}

// A layout chosen on a hidden window is split only once it shows, and it then takes the Top height
// of 170 stored beforehand.
TEST_F(PhotoBrowserTest, ALayoutChosenBeforeTheWindowShowsIsSplitWhenItShows) {
  fSettings->SetInteger(TIntSetting::TopBrowserHeight, 170);
  TfrmDataBrowser window(nullptr, Catalogue(), TBrowserType::Fotos, fSettings.get());
  window.resize(700, 500);
  window.SetLayout(TBrowserLayout::Top);
  window.show();
  EXPECT_EQ(window.SplitSize(), 170);
}

// A window 300 pixels wider than its screen restores and stores the Left layout through
// LeftBrowserWideWidth: 600 is restored, the 500 dragged is stored on leaving for FullScreen, and
// the plain width of 250 stays untouched.
TEST_F(PhotoBrowserTest, AWindowWiderThanItsScreenKeepsItsOwnSideWidths) {
  const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
  auto window = Window(TBrowserType::Fotos, screenWidth + 300);
  ASSERT_GT(window->width(), screenWidth);
  fSettings->SetInteger(TIntSetting::LeftBrowserWidth, 250);
  fSettings->SetInteger(TIntSetting::LeftBrowserWideWidth, 600);
  window->SetLayout(TBrowserLayout::Left);
  EXPECT_EQ(window->SplitSize(), 600);
  const int total = window->Splitter()->sizes().value(0) + window->Splitter()->sizes().value(1);
  window->Splitter()->setSizes({500, total - 500});
  window->SetLayout(TBrowserLayout::FullScreen);
  EXPECT_EQ(fSettings->Integer(TIntSetting::LeftBrowserWideWidth), 500);
  EXPECT_EQ(fSettings->Integer(TIntSetting::LeftBrowserWidth), 250);
}

// A wheel turn over either combo is passed to the list: the list scrolls down and takes the focus,
// while both combos keep their value. The 120 extra photos give the list enough rows to scroll.
TEST_F(PhotoBrowserTest, TheWheelOverAComboScrollsTheListAndLeavesTheValue) {
  AddPhotos(120);
  auto window = Window();
  window->OpenOn("Year/batch", "20");
  const int value = window->ValueCombo()->currentIndex();
  ASSERT_EQ(window->List()->verticalScrollBar()->value(), 0);
  for (QComboBox* combo : {window->ValueCombo(), window->ItemCombo()}) {
    const int before = window->List()->verticalScrollBar()->value();
    const QPointF at(combo->rect().center());
    // An angle delta of -120 is one notch downwards; there is no pixel delta, button or modifier,
    // and the direction is not inverted.
    QWheelEvent wheel(at, combo->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(combo, &wheel);
    EXPECT_GT(window->List()->verticalScrollBar()->value(), before);
    EXPECT_EQ(window->focusWidget(), window->List());
  }
  EXPECT_EQ(window->ValueCombo()->currentIndex(), value);
  EXPECT_EQ(window->ItemCombo()->currentText(), "Year/batch");
}

// --- deleting photos --------------------------------------------------------------------------------

struct DeleteCase {
  // Label of the instance, used as its test name and by PrintTo.
  const char* name;
  // Returned by the prompt in turn, one per question asked.
  std::vector<TAnswer> answers;
  // How many prompts must come.
  int asked;
  // The ids of 100, 101 and 102 still listed afterwards, in list order.
  std::vector<int> remaining;
};

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const DeleteCase& c, std::ostream* os) {
  *os << c.name;
}

class PhotoDeleteTest : public PhotoBrowserTest, public ::testing::WithParamInterface<DeleteCase> {};

// All three photos of series 10 are selected and deleted through the command; the prompt hands
// back the answers in order, and at() throws if more prompts come than answers were given.
TEST_P(PhotoDeleteTest, EveryAnswerDeletesWhatItSays) {
  const DeleteCase& c = GetParam();
  auto window = Window();
  window->OpenOn("Series", "10");
  ASSERT_EQ(ListedIds(*window), (std::vector<int>{100, 101, 102}));
  const QString firstCaption = window->Model()->data(window->Model()->index(0, 0)).toString();
  QStringList asked;
  window->SetAskDelete([&](const QString& text) {
    asked << text;
    return c.answers.at(size_t(asked.size() - 1));
  });
  QSignalSpy changed(window.get(), &TfrmDataBrowser::EntitiesChanged);
  window->List()->selectAll();
  window->Action("acFotoDel")->trigger();

  EXPECT_EQ(asked.size(), c.asked);
  // The first prompt names the first listed photo by the caption in its first column.
  EXPECT_EQ(asked.value(0), "Delete photo: " + firstCaption + "?");
  EXPECT_EQ(ListedIds(*window), c.remaining);
  EXPECT_EQ(PhotoCount({100, 101, 102}), int(c.remaining.size()));
  EXPECT_EQ(PhotoCount(c.remaining), int(c.remaining.size()));
  // Deleting anything must raise EntitiesChanged exactly once with the class name TFoto; deleting
  // nothing raises no signal.
  const bool anyDeleted = c.remaining.size() < 3;
  ASSERT_EQ(changed.count(), anyDeleted ? 1 : 0);
  if (anyDeleted) {
    EXPECT_EQ(changed.at(0).at(0).toString(), "TFoto");
  }
}

// YesNoYes deletes 100 and 102 and keeps 101; YesToAll answers the first prompt for all three;
// Cancel stops after 100 is gone, keeping 101 and 102; NoToAll keeps all three after the second
// prompt.
INSTANTIATE_TEST_SUITE_P(Answers, PhotoDeleteTest,
                         ::testing::Values(DeleteCase{"YesNoYes", {TAnswer::Yes, TAnswer::No, TAnswer::Yes}, 3, {101}},
                                           DeleteCase{"YesToAll", {TAnswer::YesToAll}, 1, {}},
                                           DeleteCase{"NoThenYesToAll", {TAnswer::No, TAnswer::YesToAll}, 2, {100}},
                                           DeleteCase{"YesThenCancel", {TAnswer::Yes, TAnswer::Cancel}, 2, {101, 102}},
                                           DeleteCase{
                                               "NoThenNoToAll", {TAnswer::No, TAnswer::NoToAll}, 2, {100, 101, 102}}),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

// --- changing photos --------------------------------------------------------------------------------

TEST_F(PhotoBrowserTest, RenumberingStartsFromTheFirstSelectedPhoto) {
  // Photo 101 gets the number 002b so the prompt can be shown to be preset from the first selected
  // photo: start 2 and suffix b.
  Exec("update foto set fotonr = '002b' where fotoid = 101");
  auto window = Window();
  window->OpenOn("Series", "10");
  Select(*window, {101, 102});
  QSignalSpy changed(window.get(), &TfrmDataBrowser::EntitiesChanged);
  int askedCount = 0, presetStart = 0;
  QString presetSuffix;
  window->SetAskRenumber([&](int count, int& start, QString& suffix) {
    askedCount = count;
    presetStart = start;
    presetSuffix = suffix;
    start = 7;
    suffix = "x";
    return true;
  });
  window->Action("acRenum")->trigger();
  // The user's start 7 and suffix x number the two selected photos 007x and 008x, padded to three
  // digits, while the unselected 100 keeps 001.
  EXPECT_EQ(askedCount, 2);
  EXPECT_EQ(presetStart, 2);
  EXPECT_EQ(presetSuffix, "b");
  EXPECT_EQ(Value("select fotonr from foto where fotoid = 101").toString(), "007x");
  EXPECT_EQ(Value("select fotonr from foto where fotoid = 102").toString(), "008x");
  EXPECT_EQ(Value("select fotonr from foto where fotoid = 100").toString(), "001");
  ASSERT_EQ(changed.count(), 1);
  // The list was read again.
  EXPECT_TRUE(
      window->Model()->data(window->Model()->index(window->Model()->RowOf(101), 0)).toString().endsWith("007x"));

  // Cancelled: nothing changes.
  window->SetAskRenumber([](int, int&, QString&) { return false; });
  // With the prompt cancelled, RenumberPhotos reports false and writes nothing.
  Select(*window, {100});
  EXPECT_FALSE(window->RenumberPhotos());
  EXPECT_EQ(Value("select fotonr from foto where fotoid = 100").toString(), "001");
}

TEST_F(PhotoBrowserTest, ChangeSeriesStoresEverySelectedPhotoAndRefreshes) {
  auto window = Window();
  window->OpenOn("Series", "10");
  Select(*window, {100, 101});
  // A declined choice stores nothing: all three photos stay in series 10.
  window->SetChooseSeries([](const TNamedIds&, int&) { return false; });
  EXPECT_FALSE(window->ChangeSeries());
  EXPECT_EQ(Count("select count(*) from foto where reportageid = 10"), 3);

  TNamedIds offered;
  int preset = 0;
  // The chooser is preset with the series of the listed photos, 10, and offers every series as
  // name and id pairs; choosing 11 moves only the two selected photos.
  window->SetChooseSeries([&](const TNamedIds& series, int& id) {
    offered = series;
    preset = id;
    id = 11;
    return true;
  });
  QSignalSpy changed(window.get(), &TfrmDataBrowser::EntitiesChanged);
  window->Action("acFotoChangeSeries")->trigger();
  EXPECT_EQ(preset, 10);
  EXPECT_TRUE(offered.contains(qMakePair(QStringLiteral("Winter"), 11)));
  EXPECT_EQ(Count("select count(*) from foto where reportageid = 11 and fotoid in (100, 101)"), 2);
  // Count returns the query's single value, here photo 102's series id rather than a number of
  // rows.
  EXPECT_EQ(Count("select reportageid from foto where fotoid = 102"), 10);
  EXPECT_EQ(changed.count(), 1);
  // The list was read again: the photo's own series shows.
  const int column = 3;
  // The column is asserted by its header before it is read, so a change of column order fails here
  // and not on the value.
  ASSERT_EQ(window->Model()->headerData(column, Qt::Horizontal).toString(), "Series");
  EXPECT_EQ(window->Model()->data(window->Model()->index(window->Model()->RowOf(100), column)).toString(), "Winter");

  // A series that is not in the list is never stored.
  window->SetChooseSeries([](const TNamedIds&, int& id) {
    id = 999;
    return true;
  });
  Select(*window, {102});
  EXPECT_FALSE(window->ChangeSeries());
  EXPECT_EQ(Count("select reportageid from foto where fotoid = 102"), 10);
}

TEST_F(PhotoBrowserTest, ChangePhotographerOffersTheSettingsListAndTakesATypedName) {
  // Ann is put in the settings' list and on photo 100, which is both offered and preset; 101 has
  // no photographer, which the test relies on later.
  fSettings->PhotographerList().Add("Ann");
  Exec("update foto set photographer = 'Ann' where fotoid = 100");
  auto window = Window();
  window->OpenOn("Series", "10");
  Select(*window, {102, 100});
  QStringList offered;
  QString preset;
  window->SetChoosePhotographer([&](const QStringList& names, QString& name) {
    offered = names;
    preset = name;
    name = "Bob O'Neil";
    return true;
  });
  ASSERT_TRUE(window->ChangePhotographer());
  EXPECT_TRUE(offered.contains("Ann"));
  // Photo 102 was selected first, but the preset comes from 100 because the selection is taken in
  // list order.
  EXPECT_EQ(preset, "Ann");  // the first selected photo's, in list order
  // The typed name with an apostrophe is stored unchanged on both selected photos, while the
  // unselected 101 stays empty.
  for (const int id : {100, 102}) EXPECT_EQ(TPersObj::CreateLoaded<TFoto>(id)->Photographer(), "Bob O'Neil") << id;
  EXPECT_EQ(TPersObj::CreateLoaded<TFoto>(101)->Photographer(), "");
  const int column = 12;  // "Photographer"
  ASSERT_EQ(window->Model()->headerData(column, Qt::Horizontal).toString(), "Photographer");
  EXPECT_EQ(window->Model()->data(window->Model()->index(window->Model()->RowOf(100), column)).toString(),
            "Bob O'Neil");
}

// --- drags and the commands of other windows --------------------------------------------------------

TEST_F(PhotoBrowserTest, TheSelectedPhotosAreDraggedAsPhotoIds) {
  auto window = Window();
  window->OpenOn("Series", "10");
  // Selected as 102, then 100, so the drag can be shown to follow list order instead.
  Select(*window, {102, 100});
  std::unique_ptr<QMimeData> data(window->SelectedPhotosMimeData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(TFotoIdsMime::Ids(data.get()), (std::vector<int>{100, 102}));  // list order, each once
  // The list's own drag takes the same data.
  EXPECT_TRUE(window->Model()->flags(window->Model()->index(0, 3)).testFlag(Qt::ItemIsDragEnabled));
  // selectedIndexes yields one index per cell of each selected row, yet the model's drag still
  // holds each id once.
  std::unique_ptr<QMimeData> fromView(window->Model()->mimeData(window->List()->selectionModel()->selectedIndexes()));
  EXPECT_EQ(TFotoIdsMime::Ids(fromView.get()), (std::vector<int>{100, 102}));
  // Batches are no photos: nothing to drag.
  auto batches = Window(TBrowserType::Films);
  EXPECT_FALSE(batches->Model()->flags(batches->Model()->index(0, 0)).testFlag(Qt::ItemIsDragEnabled));
  batches->List()->selectAll();
  EXPECT_EQ(batches->SelectedPhotosMimeData(), nullptr);
}

// Three commands only raise a signal with the selected ids for another window to act on; four
// others are not done here and put a fixed message in the status bar.
TEST_F(PhotoBrowserTest, CommandsOfOtherWindowsCarryTheSelectedIds) {
  auto window = Window();
  window->OpenOn("Series", "10");
  Select(*window, {100, 102});
  using TSignal = void (TfrmDataBrowser::*)(const QList<int>&);
  const std::pair<const char*, TSignal> commands[] = {
      {"acFotoAddFav", &TfrmDataBrowser::AddToAlbumRequested},
      {"acLargeImage", &TfrmDataBrowser::LargeImageRequested},
      {"acShowExif", &TfrmDataBrowser::ExifInfoRequested},
  };
  for (const auto& [action, signal] : commands) {
    QSignalSpy spy(window.get(), signal);
    window->Action(action)->trigger();
    ASSERT_EQ(spy.count(), 1) << action;
    EXPECT_EQ(spy.at(0).at(0).value<QList<int>>(), (QList<int>{100, 102})) << action;
  }
  const std::pair<const char*, QString> later[] = {
      {"acFotoView", TfrmDataBrowser::kPhotoDetailsLater},
      {"acFotoNew", TfrmDataBrowser::kPhotoDetailsLater},
      {"acFotoEdit", TfrmDataBrowser::kPhotoDetailsLater},
      {"acPrintReport", TfrmDataBrowser::kPrintReportLater},
  };
  for (const auto& [action, message] : later) {
    // The status text is cleared first so each message is known to come from its own command.
    window->ShowMessage({});
    window->Action(action)->trigger();
    EXPECT_EQ(window->StatusText(), message) << action;
  }
}

TEST_F(PhotoBrowserTest, BrowseImagesOnSearchResultsHandsTheViewerTheStatement) {
  auto window = Window();
  window->OpenOn("Series", "10");
  // Search results come in the thumbnail viewer's shape.
  const TBrowserDefinition viewer = BrowserDefinition(TBrowserType::FotoViewer);
  // ShowStatement lists the rows of any statement in the FotoViewer definition's shape; the extra
  // condition narrows it to photo 105, and ShowPictures opens a viewer over exactly the listed
  // ids, owned by the caller.
  window->ShowStatement(
      viewer.Data->BaseSelect + viewer.Data->JoinClause + " AND foto.fotoid = 105 " + viewer.Data->OrderClause,
      "Found");
  ASSERT_EQ(ListedIds(*window), (std::vector<int>{105}));
  std::unique_ptr<TfrmFotoViewer> shown(window->ShowPictures());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->PhotoIds(), QList<int>{105});
}

// --- export -----------------------------------------------------------------------------------------

TEST_F(PhotoBrowserTest, ExportWritesEveryRowAsListedToAWorkbook) {
  // The 120 extra photos go into batch 20, giving 123 rows; with a page size of 50 only 50 are
  // read, so the export must fetch the rest itself.
  AddPhotos(120);
  Exec("update foto set exifdpi = '300' where fotoid = 100");
  auto window = Window();
  window->Controller().SetPageSize(50);
  window->OpenOn("Year/batch", "20");
  ASSERT_EQ(window->Model()->rowCount(), 50);
  QTemporaryDir dir;
  const QString asked = dir.filePath("photos");
  QString filter;
  // The name handed back has no extension, and the export appends .xlsx to it.
  window->SetAskFileName([&](const QString&, const QString& f) {
    filter = f;
    return asked;
  });
  window->Action("acExportToExcel")->trigger();
  EXPECT_EQ(filter, "Excel file (*.xlsx)");
  const QString file = asked + ".xlsx";
  ASSERT_TRUE(QFile::exists(file)) << window->StatusText().toStdString();

  // Reads one member of the workbook's zip through unzip -p, which prints it to standard output;
  // without unzip the text is empty and the checks below fail.
  auto part = [&](const char* member) {
    QProcess unzip;
    unzip.start("unzip", {"-p", file, member});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
  };
  const QString workbook = part("xl/workbook.xml");
  // The sheet name may keep the apostrophe plain or escape it as &apos;, so either form passes.
  EXPECT_TRUE(workbook.contains(R"(name="1_Photo's_by_Year_batch__2024_0")") ||
              workbook.contains(R"(name="1_Photo&apos;s_by_Year_batch__2024_0")"))
      << workbook.toStdString();
  const QString sheet = part("xl/worksheets/sheet1.xml");
  EXPECT_EQ(sheet.count("<row "), 1 + 123);  // every page, not only the one read
  // The header in A1 carries style 1 and is stored as a shared string.
  EXPECT_TRUE(sheet.contains(R"(<c r="A1" s="1" t="s">)"));
  const QString strings = part("xl/sharedStrings.xml");
  EXPECT_TRUE(strings.contains("<t>Photographer</t>"));
  EXPECT_TRUE(strings.contains("<t>2024 / 001 - 001</t>")) << strings.left(2000).toStdString();
  EXPECT_TRUE(sheet.contains(R"(<c r="K2" t="s">)")) << sheet.left(3000).toStdString();  // "4000 x 3000"
  EXPECT_TRUE(sheet.contains(R"(<c r="L2"><v>300</v></c>)"));                            // the dpi, a number
}

}  // namespace
