/*
 * Tests the startup options dialog: which actions it offers, which one it preselects, and what it
 * saves. The dialog is built from the settings, a function that says whether an archive is open,
 * and a function that runs a command by name. Accepting runs the selected action's command and
 * writes the choices to the settings file, which SavedSettings reads back. Cancelling still stores
 * the do-not-show choice. If a command opens an archive, the dialog stays open and rebuilds its
 * list.
 */
#include "app/ui/frm_quick_start.h"
#include "main_window_fixture.h"

#include <QCheckBox>
#include <QSpinBox>

namespace {

using A = TfrmQuickStart;

// One row of the parameterised test; name becomes the test's suffix, and expected is the exact
// ordered list of offered actions.
struct EntriesCase {
  const char* name;
  bool registered;
  bool connected;
  QList<TfrmQuickStart::TAction> expected;
};

class QuickStartEntries : public MainWindowTest, public ::testing::WithParamInterface<EntriesCase> {};

TEST_P(QuickStartEntries, OfferOnlyWhatCanBeDone) {
  if (GetParam().registered) RegisterArchive("a.adb", "Alpha");
  const bool connected = GetParam().connected;
  // The flag is captured by value, so the dialog gets a fixed answer; no command runner is given
  // because nothing is accepted here.
  TfrmQuickStart dialog(*fSettings, [connected] { return connected; }, {});
  EXPECT_EQ(dialog.windowTitle(), "Startup options");
  EXPECT_EQ(dialog.Actions(), GetParam().expected);
}

// The list grows with the state: with nothing registered only a new archive is offered, a
// registered archive adds opening it, and a connected one gives seven actions.
INSTANTIATE_TEST_SUITE_P(Availability, QuickStartEntries,
                         ::testing::Values(EntriesCase{"nothing", false, false, {A::qsNewArchive}},
                                           EntriesCase{"registered", true, false, {A::qsNewArchive, A::qsOpenArchive}},
                                           EntriesCase{
                                               "connected",
                                               true,
                                               true,
                                               {A::qsNewArchive, A::qsOpenArchive, A::qsViewAlbum, A::qsViewSeries,
                                                A::qsViewBatch, A::qsImport, A::qsPreviousWindows}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, QuickStartStoresTheChoicesAndRunsTheCommand) {
  RegisterArchive("a.adb", "Alpha");
  // The stored view-series action is among the offered ones because the archive counts as open, so
  // it is preselected unchanged.
  fSettings->ArchiveState().QuickStartIndex = A::qsViewSeries;
  fSettings->ArchiveState().QuickStart = true;
  fSettings->SetUseDocking(true);
  QStringList commands;
  TfrmQuickStart dialog(
      *fSettings, [] { return true; }, [&](const QString& c) { commands << c; });
  EXPECT_EQ(dialog.SelectedAction(), A::qsViewSeries);
  // The maximum-windows spin box follows the show-previous check box and is enabled only while
  // that box is checked.
  EXPECT_FALSE(dialog.MaxPrevious()->isEnabled());
  dialog.ShowPrevious()->setChecked(true);
  EXPECT_TRUE(dialog.MaxPrevious()->isEnabled());
  dialog.MaxPrevious()->setValue(3);
  // Checking do-not-show stores QuickStart as false, and unchecking the tabbed option stores
  // docking as off; both are checked after the file is reread.
  dialog.DoNotShow()->setChecked(true);
  dialog.UseTabbed()->setChecked(false);
  dialog.SelectAction(A::qsViewAlbum);

  // Accepting runs the album action's command name through the runner and saves, so SavedSettings
  // sees the new values.
  dialog.accept();

  EXPECT_EQ(commands, QStringList{"acAlbumPictures"});
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const auto saved = SavedSettings();
  EXPECT_EQ(saved->ArchiveState().QuickStartIndex, int(A::qsViewAlbum));
  EXPECT_FALSE(saved->ArchiveState().QuickStart);
  EXPECT_TRUE(saved->ArchiveState().ShowPreviousWindows);
  EXPECT_EQ(saved->ArchiveState().MaxPreviousWindows, 3);
  EXPECT_FALSE(saved->UseDocking());
}

TEST_F(MainWindowTest, QuickStartStaysOpenAfterOpeningAnArchive) {
  RegisterArchive("a.adb", "Alpha");
  bool connected = false;
  QStringList commands;
  // The flag is captured by reference, so the dialog's query sees the change the command makes
  // when it opens an archive.
  TfrmQuickStart dialog(
      *fSettings, [&] { return connected; },
      [&](const QString& c) {
        commands << c;
        connected = true;  // the command opened an archive
      });
  dialog.show();
  dialog.SelectAction(A::qsOpenArchive);
  dialog.accept();
  EXPECT_EQ(commands, QStringList{"acOpenArchive"});
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.Actions().size(), 7);
  // After the archive opens, the list grows to seven and the preselection is worked out again; the
  // stored open-archive choice no longer applies, so view-batch is chosen.
  EXPECT_EQ(dialog.SelectedAction(), A::qsViewBatch);  // an archive is open now: work in it
}

// Rows show the rules: with an archive open, a stored new or open action becomes view-batch and
// others stay. Without one, an action not offered falls back to open (series→open) or, with
// nothing registered, to new.
TEST(QuickStartPreselection, FitsTheStateOfTheArchive) {
  const QList<A::TAction> none = {A::qsNewArchive};
  const QList<A::TAction> registered = {A::qsNewArchive, A::qsOpenArchive};
  const QList<A::TAction> open = {A::qsNewArchive, A::qsOpenArchive, A::qsViewAlbum, A::qsViewSeries,
                                  A::qsViewBatch,  A::qsImport,      A::qsPreviousWindows};
  const struct {
    const char* Name;
    A::TAction Stored;
    QList<A::TAction> Offered;
    bool Connected;
    A::TAction Expected;
  } cases[] = {
      {"open archive, stored create", A::qsNewArchive, open, true, A::qsViewBatch},
      {"open archive, stored open", A::qsOpenArchive, open, true, A::qsViewBatch},
      {"open archive, stored album", A::qsViewAlbum, open, true, A::qsViewAlbum},
      {"open archive, stored previous windows", A::qsPreviousWindows, open, true, A::qsPreviousWindows},
      {"no archive, one registered, stored series", A::qsViewSeries, registered, false, A::qsOpenArchive},
      {"no archive, one registered, stored create", A::qsNewArchive, registered, false, A::qsNewArchive},
      {"nothing registered", A::qsOpenArchive, none, false, A::qsNewArchive},
  };
  // The row name is streamed after the check so a failure names its row.
  for (const auto& c : cases) EXPECT_EQ(A::Preselect(c.Stored, c.Offered, c.Connected), c.Expected) << c.Name;
}

// Rejecting the dialog still saves the do-not-show choice, so QuickStart is false in the reread
// file.
TEST_F(MainWindowTest, DoNotShowAgainHoldsWhenTheDialogIsCancelled) {
  fSettings->ArchiveState().QuickStart = true;
  TfrmQuickStart dialog(*fSettings, [] { return true; }, {});
  dialog.DoNotShow()->setChecked(true);
  dialog.reject();
  EXPECT_FALSE(SavedSettings()->ArchiveState().QuickStart);
}

}  // namespace
