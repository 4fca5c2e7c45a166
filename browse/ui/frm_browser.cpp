/*
 * A browse window that puts the selection combos, a paged table on TBrowseListModel, a splitter
 * with an image panel and a status line around a TBrowseController. Each controller call that can
 * fail runs inside Guarded, which turns the exception into the status line's error. Every load
 * follows the same steps: take the focused id, clear fError, call the controller, refill the
 * combos, then AfterLoad reloads the model, reapplies widths and sort indicator and focuses the
 * row again. fSyncing and fApplying let handlers ignore changes the code makes itself. Split sizes
 * are stored per layout, and a split chosen while hidden waits for showEvent.
 */
#include "browse/ui/frm_browser.h"

#include "browse/ui/browse_list_model.h"
#include "catalogue/catalogue.h"
#include "common/log.h"
#include "store/application_settings.h"
#include "store/dm_main.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

TfrmBrowser::TfrmBrowser(QWidget* parent, TCatalogue& catalogue, TBrowserType type, TApplicationSettings* settings)
    : QWidget(parent),
      fCatalogue(catalogue),
      fType(type),
      fSettings(settings),
      fController(std::make_unique<TBrowseController>(catalogue.Main().Database(), BrowserDefinition(type), settings)) {
  setObjectName(fController->Info().FormClass);
  fLayout = new QVBoxLayout(this);
  auto* selection = new QHBoxLayout;
  fItems = new QComboBox(this);
  fItems->setObjectName(QStringLiteral("cbSelItem"));
  fValues = new QComboBox(this);
  fValues->setObjectName(QStringLiteral("cbValue"));
  fValues->setEditable(true);
  // Typed text is never added as an entry; pressing Return hands it to ValueTyped.
  fValues->setInsertPolicy(QComboBox::NoInsert);
  fValues->setMaxVisibleItems(20);
  fValues->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  fValues->setMinimumContentsLength(24);
  selection->addWidget(fItems);
  selection->addWidget(fValues, 1);
  fLayout->addLayout(selection);

  fList = new QTableView(this);
  fList->setObjectName(QStringLiteral("lvBrowse"));
  fList->setSelectionBehavior(QAbstractItemView::SelectRows);
  fList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  fList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fList->setShowGrid(false);
  fList->setWordWrap(false);
  fList->verticalHeader()->hide();
  fList->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  fList->horizontalHeader()->setSectionsClickable(true);
  fList->horizontalHeader()->setHighlightSections(false);
  fModel = new TBrowseListModel(*fController, this);
  // Only photo lists drag, and only outward: DragOnly means the list never takes drops.
  fModel->SetDragsPhotos(fController->Info().EntityClass == QStringLiteral("TFoto"));
  fList->setModel(fModel);
  if (fModel->DragsPhotos()) {
    fList->setDragEnabled(true);
    fList->setDragDropMode(QAbstractItemView::DragOnly);
  }
  fList->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(fList, &QWidget::customContextMenuRequested, this, &TfrmBrowser::ShowContextMenu);

  // The list and the image panel share a splitter; the full-screen layout hides the panel.
  fSplitter = new QSplitter(Qt::Horizontal, this);
  fSplitter->setObjectName(QStringLiteral("splBrowser"));
  fSplitter->setChildrenCollapsible(false);
  fImagePanel = new QWidget(fSplitter);
  fImagePanel->setObjectName(QStringLiteral("pnlImage"));
  auto* panelLayout = new QVBoxLayout(fImagePanel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  fSplitter->addWidget(fList);
  fSplitter->addWidget(fImagePanel);
  fImagePanel->hide();
  fLayout->addWidget(fSplitter, 1);

  auto* statusBar = new QHBoxLayout;
  fStatus = new QLabel(this);
  fStatus->setObjectName(QStringLiteral("lbStatus"));
  fProgress = new QProgressBar(this);
  fProgress->setMaximumWidth(200);
  fProgress->hide();
  statusBar->addWidget(fStatus, 1);
  statusBar->addWidget(fProgress);
  fLayout->addLayout(statusBar);

  // Column widths measured with the list's own font.
  const QFontMetrics metrics = fList->fontMetrics();
  // The metrics are copied at construction, so widths are measured with the list's font as it is
  // now.
  fController->Rows().SetTextWidth([metrics](const QString& text) { return metrics.horizontalAdvance(text); });
  auto& callbacks = fController->Callbacks();
  // The status text is kept apart from fError, so each new status still shows the last error, for
  // example "120 rows - Loading failed: no such table".
  callbacks.Status = [this](const QString& text) {
    fStatusText = text;
    fStatus->setText(fError.isEmpty() ? text : text + QStringLiteral(" - ") + fError);
    emit StatusChanged(text);
  };
  callbacks.Caption = [this](const QString& caption) {
    setWindowTitle(caption);
    emit CaptionChanged(caption);
  };
  // Kept at least 1: a QProgressBar whose minimum and maximum are both 0 shows a busy indicator
  // instead of progress.
  callbacks.ProgressMaximum = [this](int maximum) { fProgress->setMaximum(std::max(maximum, 1)); };

  connect(fItems, &QComboBox::activated, this, &TfrmBrowser::ItemChosen);
  connect(fValues, &QComboBox::activated, this, &TfrmBrowser::ValueChosen);
  connect(fValues->lineEdit(), &QLineEdit::returnPressed, this, &TfrmBrowser::ValueTyped);
  connect(fList->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    // The focused id is taken before sorting so AfterLoad can find the same row at its new
    // position.
    const int focus = CurrentId();
    fModel->SortOn(column);
    AfterLoad(focus);
  });
  connect(fList->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
    // Kept at once; written to the settings when the drag ends, on "Save columns" and on close.
    if (!fApplying) fController->Rows().SetColumnWidth(column, width);
  });
  connect(fList, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit RowActivated(fModel->IdAt(index.row()));
  });
  connect(fModel, &TBrowseListModel::FetchFailed, this,
          [this](const QString& message) { ShowError(QStringLiteral("Reading rows"), message); });
  // Key presses of list and combos, wheel events of the combos and mouse releases on the header
  // all pass through eventFilter.
  fList->installEventFilter(this);
  fList->horizontalHeader()->viewport()->installEventFilter(this);
  fItems->installEventFilter(this);
  fValues->installEventFilter(this);

  fBrowserActions << AddAction(QStringLiteral("acNewBrowser"), QStringLiteral("New browser"), [this] { NewBrowser(); });
  fBrowserActions << Separator();
  auto* layouts = new QActionGroup(this);
  const std::pair<TBrowserLayout, std::pair<const char*, const char*>> kLayouts[] = {
      {TBrowserLayout::FullScreen, {"acBrowserFullScreen", "Full screen list"}},
      {TBrowserLayout::Left, {"acBrowserLeft", "List left"}},
      {TBrowserLayout::Right, {"acBrowserRight", "List right"}},
      {TBrowserLayout::Top, {"acBrowserTop", "List top"}},
      {TBrowserLayout::Bottom, {"acBrowserBottom", "List bottom"}},
  };
  for (const auto& [layout, names] : kLayouts) {
    const TBrowserLayout chosen = layout;
    QAction* action = AddAction(QString::fromLatin1(names.first), QString::fromLatin1(names.second),
                                [this, chosen] { SetLayout(chosen); });
    action->setCheckable(true);
    // fBrowserLayout starts as FullScreen, so that entry begins checked.
    action->setChecked(layout == fBrowserLayout);
    layouts->addAction(action);
    fBrowserActions << action;
  }
  fBrowserActions << Separator();
  fBrowserActions << AddAction(QStringLiteral("acRefresh"), QStringLiteral("Refresh"), [this] { Refresh(); });

  // Opening: the items into the first combo (disabled without any), the first one's values, the caption.
  const auto& items = fController->Data().Items();
  for (const auto& item : items) fItems->addItem(item->Caption);
  fItems->setEnabled(!items.empty());
  bool refreshNow = false;
  // If Start throws, refreshNow stays false and the combos still show whatever the controller
  // holds.
  Guarded(QStringLiteral("Filling the values"), [&] { refreshNow = fController->Start(); });
  SyncCombos();
  setWindowTitle(fController->Caption());
  if (refreshNow) Refresh();
}

TfrmBrowser::~TfrmBrowser() {
  // The list and its model read the controller's rows: they go first.
  fList->removeEventFilter(this);
  fList->horizontalHeader()->viewport()->removeEventFilter(this);
  fItems->removeEventFilter(this);
  fValues->removeEventFilter(this);
  delete fList;
  fList = nullptr;
  delete fModel;
  fModel = nullptr;
  // The controller saves the widths when it goes; a failing settings file must not stop the close.
  Guarded(QStringLiteral("Saving the columns"), [this] { fController.reset(); });
}

bool TfrmBrowser::Guarded(const QString& what, const std::function<void()>& work) {
  // Only std::exception is caught; other exception types pass through. The answer is false after a
  // caught error.
  try {
    work();
    return true;
  } catch (const std::exception& error) {
    ShowError(what, QString::fromUtf8(error.what()));
  }
  return false;
}

void TfrmBrowser::ShowError(const QString& what, const QString& message) {
  // Example: what "Loading" and message "no such table" give "Loading failed: no such table",
  // which is also logged under the window's object name.
  fError = QStringLiteral("%1 failed: %2").arg(what, message);
  TLog::Instance().Write(objectName(), fError);
  if (fStatus) fStatus->setText(fStatusText.isEmpty() ? fError : fStatusText + QStringLiteral(" - ") + fError);
}

QString TfrmBrowser::StatusText() const {
  return fStatus->text();
}

void TfrmBrowser::SyncCombos() {
  // While set, ItemChosen, ValueChosen and ValueTyped return at once.
  fSyncing = true;
  fItems->setCurrentIndex(fController->ItemIndex());
  FillValueCombo();
  fSyncing = false;
}

void TfrmBrowser::FillValueCombo() {
  // The previous flag is restored rather than cleared, so a call from SyncCombos leaves the flag
  // set for the rest of SyncCombos.
  const bool wasSyncing = fSyncing;
  fSyncing = true;
  QStringList texts;
  texts.reserve(fController->Values().Count());
  for (const TBrowseValue& value : fController->Values().Values()) texts << value.Text;
  fValues->clear();
  fValues->addItems(texts);
  fValues->setEnabled(fController->Item() && fController->ValuesEnabled());
  fValues->setCurrentIndex(fController->ValueIndex());
  // Set after the index, so the controller's text shows even when it matches no entry.
  fValues->setEditText(fController->ValueText());
  fSyncing = wasSyncing;
}

void TfrmBrowser::ItemChosen(int index) {
  if (fSyncing) return;
  // Cleared first so the status shows only an error from this selection.
  fError.clear();
  bool refreshNow = false;
  Guarded(QStringLiteral("Filling the values"), [&] { refreshNow = fController->SelectItem(index); });
  // Runs even after a failed selection, so the combo matches what the controller holds.
  FillValueCombo();
  if (refreshNow) Refresh();
}

void TfrmBrowser::ValueChosen(int index) {
  if (fSyncing) return;
  fController->SelectValue(index);
  Refresh();
}

void TfrmBrowser::ValueTyped() {
  // Typed text counts only when an item is chosen.
  if (fSyncing || !fController->Item()) return;
  fController->SetValueText(fValues->currentText());
  Refresh();
}

void TfrmBrowser::Refresh() {
  // Taken before the load; AfterLoad focuses this row again if it is still listed.
  const int focus = CurrentId();
  fError.clear();
  fProgress->show();
  Guarded(QStringLiteral("Loading"), [this] { fController->Refresh(); });
  fProgress->hide();
  // The progress bar is hidden before AfterLoad, even when the load failed.
  AfterLoad(focus);
}

bool TfrmBrowser::OpenOn(const QString& itemCaption, const QString& value) {
  fError.clear();
  bool found = false;
  Guarded(QStringLiteral("Loading"), [&] { found = fController->OpenOn(itemCaption, value); });
  SyncCombos();
  // -1 means no row to keep: the first row gets focus.
  AfterLoad(-1);
  return found;
}

void TfrmBrowser::ShowStatement(const QString& statement, const QString& caption) {
  fError.clear();
  Guarded(QStringLiteral("Loading"), [&] { fController->ShowStatement(statement, caption); });
  SyncCombos();
  setWindowTitle(caption);
  emit CaptionChanged(caption);
  AfterLoad(-1);
}

void TfrmBrowser::AfterLoad(int focusId) {
  // Read by showEvent, so a window already loaded is not refreshed again when it shows.
  fLoaded = true;
  fModel->Reload();
  ApplyColumnWidths();
  if (fController->SortColumn() >= 0)
    fList->horizontalHeader()->setSortIndicator(
        fController->SortColumn(), fController->SortDirection() > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
  fList->horizontalHeader()->setSortIndicatorShown(fController->SortColumn() >= 0);
  // Falls back to the first row when there is no id or it is not listed; an empty list gets no
  // current row.
  if (focusId < 0 || !FocusId(focusId)) {
    if (fModel->rowCount() > 0) fList->setCurrentIndex(fModel->index(0, 0));
  }
}

void TfrmBrowser::ApplyColumnWidths() {
  fApplying = true;
  const auto& columns = fController->Rows().Columns();
  // fApplying keeps these resizes from being stored back as if the user had made them.
  for (int i = 0; i < int(columns.size()); ++i) fList->horizontalHeader()->resizeSection(i, columns[i].Width);
  fApplying = false;
}

bool TfrmBrowser::EntityChanged(const QString& className) {
  bool listsIt = false;
  Guarded(QStringLiteral("Filling the values"), [&] { listsIt = fController->EntityChanged(className); });
  FillValueCombo();
  return listsIt;
}

int TfrmBrowser::CurrentId() const {
  const QModelIndex index = fList->currentIndex();
  return index.isValid() ? fModel->IdAt(index.row()) : -1;
}

QList<int> TfrmBrowser::SelectedIds() const {
  QModelIndexList rows = fList->selectionModel()->selectedRows();
  // selectedRows comes in selection order; sorting by row gives list order.
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QList<int> ids;
  for (const QModelIndex& index : rows) ids << fModel->IdAt(index.row());
  return ids;
}

bool TfrmBrowser::FocusId(int id) {
  int row = fModel->RowOf(id);
  // Reads further pages until the id turns up or nothing is left; the error check stops the loop
  // when a failing page would leave canFetchMore true forever.
  while (row < 0 && fModel->canFetchMore({})) {
    fModel->fetchMore({});
    if (!fModel->FetchError().isEmpty()) break;
    row = fModel->RowOf(id);
  }
  if (row < 0) return false;
  fList->setCurrentIndex(fModel->index(row, 0));
  fList->scrollTo(fModel->index(row, 0));
  return true;
}

void TfrmBrowser::RemoveRow(int id) {
  // Reloads only when the controller really dropped the row.
  if (fController->Rows().RemoveRow(id)) fModel->Reload();
}

void TfrmBrowser::SaveColumns() {
  Guarded(QStringLiteral("Saving the columns"), [this] { fController->SaveColumns(); });
}

TfrmBrowser* TfrmBrowser::CreateSibling(QWidget* parent) {
  return new TfrmBrowser(parent, fCatalogue, fType, fSettings);
}

TfrmBrowser* TfrmBrowser::NewBrowser() {
  TfrmBrowser* browser = CreateSibling(parentWidget());
  browser->setAttribute(Qt::WA_DeleteOnClose);
  browser->fError.clear();
  // Runs on the new window, so a failure shows in its own status line.
  browser->Guarded(QStringLiteral("Loading"), [&] { browser->fController->TakeSelectionFrom(*fController); });
  browser->SyncCombos();
  browser->AfterLoad(-1);
  browser->setWindowTitle(browser->fController->Caption());
  browser->resize(size());
  browser->move(pos() + QPoint(20, 20));
  browser->show();
  return browser;
}

bool TfrmBrowser::RunCommand(TBrowseCommand command) {
  switch (command) {
    case TBrowseCommand::SelectAll:
      // Every row, so the rest is read first.
      while (fModel->canFetchMore({}) && fModel->FetchError().isEmpty()) fModel->fetchMore({});
      fList->selectAll();
      return true;
    case TBrowseCommand::LayoutLeft:
      SetLayout(TBrowserLayout::Left);
      return true;
    case TBrowseCommand::LayoutRight:
      SetLayout(TBrowserLayout::Right);
      return true;
    case TBrowseCommand::LayoutTop:
      SetLayout(TBrowserLayout::Top);
      return true;
    case TBrowseCommand::LayoutBottom:
      SetLayout(TBrowserLayout::Bottom);
      return true;
    case TBrowseCommand::LayoutFull:
      SetLayout(TBrowserLayout::FullScreen);
      return true;
    case TBrowseCommand::PreviousValue:
    case TBrowseCommand::NextValue: {
      bool moved = false;
      const int focus = CurrentId();
      fError.clear();
      Guarded(QStringLiteral("Loading"), [&] {
        // moved stays false when the controller throws; the combos and focus are refreshed either
        // way.
        moved = command == TBrowseCommand::PreviousValue ? fController->SelectPreviousValue()
                                                         : fController->SelectNextValue();
      });
      SyncCombos();
      AfterLoad(focus);
      return moved;
    }
    default:
      return false;
  }
}

bool TfrmBrowser::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const TBrowseCommand command = TBrowseKeys::CommandFor(key->key(), key->modifiers(), IsListBrowser());
    // A command that runs is consumed.
    if (command != TBrowseCommand::None && RunCommand(command)) return true;
    // Previous and next value are consumed even when there is no value to move to, so the key
    // never reaches the watched widget.
    if (command == TBrowseCommand::PreviousValue || command == TBrowseCommand::NextValue) return true;
  } else if (event->type() == QEvent::Wheel && (watched == fItems || watched == fValues)) {
    // The wheel scrolls the list, never the selection.
    auto* wheel = static_cast<QWheelEvent*>(event);
    fList->setFocus();
    // The event is rebuilt at the list viewport's centre with the same deltas, so the list scrolls
    // as if the wheel were over it.
    const QPointF inside = QPointF(fList->viewport()->rect().center());
    QWheelEvent forwarded(inside, fList->viewport()->mapToGlobal(inside), wheel->pixelDelta(), wheel->angleDelta(),
                          wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted());
    QCoreApplication::sendEvent(fList->viewport(), &forwarded);
    return true;
  } else if (event->type() == QEvent::MouseButtonRelease && watched == fList->horizontalHeader()->viewport()) {
    // A divider drag ends here: the widths go to the settings.
    SaveColumns();
  }
  return QWidget::eventFilter(watched, event);
}

// ---- layouts ------------------------------------------------------------------------------------

TApplicationSettings& TfrmBrowser::SettingsInUse() const {
  return fSettings ? *fSettings : AppSettings();
}

bool TfrmBrowser::WiderThanScreen() const {
  const QScreen* monitor = screen();
  // False when the window has no screen. The answer is passed as wide to StoreSplit and
  // RestoreSplit.
  return monitor && width() > monitor->geometry().width();
}

int TfrmBrowser::SplitSize() const {
  if (fBrowserLayout == TBrowserLayout::FullScreen) return 0;
  const int index = fSplitter->indexOf(fList);
  const QList<int> sizes = fSplitter->sizes();
  return index >= 0 && index < sizes.size() ? sizes[index] : 0;
}

void TfrmBrowser::SetLayout(TBrowserLayout layout) {
  // Asking for the current layout does nothing and stores nothing.
  if (layout == fBrowserLayout) return;
  const int focus = CurrentId();
  const bool listHadFocus = fList->hasFocus();
  const bool wide = WiderThanScreen();
  if (fBrowserLayout != TBrowserLayout::FullScreen) {
    // A split never laid out (the window not yet shown) has nothing worth keeping.
    const int size = fPendingSplit >= 0 ? fPendingSplit : SplitSize();
    if (size > 0)
      Guarded(QStringLiteral("Storing the layout"),
              [&] { TBrowseLayout::StoreSplit(SettingsInUse(), fBrowserLayout, size, wide); });
  }
  fBrowserLayout = layout;
  fPendingSplit = -1;
  const bool listFirst = layout == TBrowserLayout::Left || layout == TBrowserLayout::Top;
  const bool beside = layout == TBrowserLayout::Left || layout == TBrowserLayout::Right;
  // Right: horizontal with the list at index 1; Bottom: vertical with the list at index 1;
  // FullScreen: horizontal with the list first and the panel hidden.
  fSplitter->setOrientation(beside || layout == TBrowserLayout::FullScreen ? Qt::Horizontal : Qt::Vertical);
  fSplitter->insertWidget(listFirst || layout == TBrowserLayout::FullScreen ? 0 : 1, fList);
  fImagePanel->setVisible(layout != TBrowserLayout::FullScreen);
  if (layout != TBrowserLayout::FullScreen) {
    int size = 0;
    Guarded(QStringLiteral("Restoring the layout"),
            [&] { size = TBrowseLayout::RestoreSplit(SettingsInUse(), layout, wide); });
    // A hidden splitter has no real size yet, so the split waits in fPendingSplit until showEvent.
    if (fSplitter->isVisible())
      ApplySplit(size);
    else
      fPendingSplit = size;
  }
  // The name is picked by int(layout), so these entries must follow the declaration order of
  // TBrowserLayout.
  static const char* const kNames[] = {"acBrowserFullScreen", "acBrowserLeft", "acBrowserTop", "acBrowserRight",
                                       "acBrowserBottom"};
  if (QAction* chosen = Action(QString::fromLatin1(kNames[int(layout)]))) chosen->setChecked(true);
  if (focus >= 0) FocusId(focus);
  if (listHadFocus) fList->setFocus();
  emit LayoutChanged(layout);
}

void TfrmBrowser::ApplySplit(int size) {
  const bool beside = fSplitter->orientation() == Qt::Horizontal;
  auto apply = [this, size](int total) {
    // The list's size is clamped to 0 through total, and the panel gets the rest. Example: total
    // 1000, size 300, list second gives {700, 300}.
    const int list = std::clamp(size, 0, std::max(total, 0));
    if (fSplitter->indexOf(fList) == 0)
      fSplitter->setSizes({list, total - list});
    else
      fSplitter->setSizes({total - list, list});
  };
  // A first guess at the room the handle leaves; the splitter spreads any difference over both sides,
  // so the sizes are set again on what it really has.
  apply((beside ? fSplitter->width() : fSplitter->height()) - fSplitter->handleWidth());
  const QList<int> sizes = fSplitter->sizes();
  const int room = sizes.value(0) + sizes.value(1);
  // Applied again only when the list did not get the size asked for.
  if (room > 0 && sizes.value(fSplitter->indexOf(fList)) != size) apply(room);
}

void TfrmBrowser::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window whose caption names a value lists its rows when it first shows, whether or not a
  // caller opened it on a selection: a caption over an empty list would say something untrue.
  if (!fLoaded && fController->Item() && fController->ValueIndex() >= 0) Refresh();
  // Only a split chosen while hidden is left to apply.
  if (fPendingSplit < 0) return;
  // The splitter has its size only once the window is laid out.
  if (QLayout* layout = this->layout()) layout->activate();
  ApplySplit(fPendingSplit);
  fPendingSplit = -1;
}

// ---- commands -----------------------------------------------------------------------------------

QAction* TfrmBrowser::AddAction(const QString& name, const QString& caption, const std::function<void()>& run) {
  auto* action = new QAction(caption, this);
  action->setObjectName(name);
  connect(action, &QAction::triggered, this, [run] { run(); });
  return action;
}

QAction* TfrmBrowser::Separator() {
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  return separator;
}

QList<QAction*> TfrmBrowser::ContextActions() const {
  return fBrowserActions;
}

QAction* TfrmBrowser::Action(const QString& name) const {
  // Searches ContextActions, which is virtual, so a subclass's own actions are found too.
  for (QAction* action : ContextActions())
    if (action->objectName() == name) return action;
  return nullptr;
}

void TfrmBrowser::ShowContextMenu(const QPoint& position) {
  QMenu menu(this);
  menu.addActions(ContextActions());
  menu.exec(fList->viewport()->mapToGlobal(position));
}

void TfrmBrowser::ShowMessage(const QString& text) {
  // fStatusText and fError stay as they were, so the next status callback replaces this message.
  fStatus->setText(text);
  emit StatusChanged(text);
}
