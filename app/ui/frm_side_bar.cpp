/*
 * Runs the side bar, a tool window with a "Working album" drop area on top and a stack of group
 * headers below, each followed by its own panel. Only the active group's panel is visible. Panels
 * start as hint labels and are swapped for real widgets through SetPanel. Position, size and
 * active page come from the shared TSideBarState at construction and go back into it from
 * StoreState when the side bar is destroyed. Local files dropped on the window are passed on by
 * FilesDropped, while thumbnails dropped on the album area are added through the working album's
 * AddPhotos.
 */
#include "app/ui/frm_side_bar.h"

#include "app/dropped_files.h"
#include "app/screen_layout.h"
#include "app/working_album.h"
#include "catalogue/foto_ids_mime.h"
#include "common/log.h"
#include "store/side_bar_state.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kWhere = QStringLiteral("TfrmSideBar");

bool IsSelectionPanel(int group) {
  return group == TfrmSideBar::gLocations || group == TfrmSideBar::gImageQuality || group == TfrmSideBar::gKeywords;
}

bool IsTree(int group) {
  return group == TfrmSideBar::gAlbums || group == TfrmSideBar::gSeries || group == TfrmSideBar::gBatches;
}

}  // namespace

QString TfrmSideBar::GroupCaption(int group) {
  // Indexed by group number; any other number yields an empty caption.
  static const QStringList captions = {QStringLiteral("My Archive"), QStringLiteral("Albums"),
                                       QStringLiteral("Series"),     QStringLiteral("Batches"),
                                       QStringLiteral("Locations"),  QStringLiteral("Image quality"),
                                       QStringLiteral("Keywords")};
  return group >= 0 && group < captions.size() ? captions[group] : QString();
}

QString TfrmSideBar::GroupHint(int group) {
  if (IsTree(group)) return kTreeHint;
  if (IsSelectionPanel(group)) {
    // The entry kind in the singular, so that "%1s" reads as its plural.
    const QString name = group == gLocations  ? QStringLiteral("location")
                         : group == gKeywords ? QStringLiteral("keyword")
                                              : QStringLiteral("image quality");
    // Example: gKeywords gives "Drag a keyword over one or more selected image(s) to modify their
    // keywords". Groups that are neither trees nor selection panels get no hint.
    return QStringLiteral("Drag a %1 over one or more selected image(s) to modify their %1s").arg(name);
  }
  return {};
}

TfrmSideBar::TfrmSideBar(TSideBarState& state, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), fState(state) {
  Log(kWhere + QStringLiteral(".Create"), QStringLiteral("start"));
  setObjectName(QStringLiteral("frmSideBar"));
  setWindowTitle(QStringLiteral("Side bar"));
  setAcceptDrops(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(1);

  auto* albumArea = new QFrame(this);
  albumArea->setObjectName(QStringLiteral("albumArea"));
  albumArea->setFrameShape(QFrame::StyledPanel);
  albumArea->setAcceptDrops(true);
  // A filled background lets the palette change in DropOnAlbum show as a highlight.
  albumArea->setAutoFillBackground(true);
  auto* albumLayout = new QVBoxLayout(albumArea);
  albumLayout->setContentsMargins(6, 4, 6, 4);
  auto* albumCaption = new QLabel(QStringLiteral("Working album"), albumArea);
  albumCaption->setStyleSheet(QStringLiteral("color: gray;"));
  fAlbumLabel = new QLabel(TWorkingAlbum::kNone, albumArea);
  fAlbumLabel->setObjectName(QStringLiteral("lblAlbum"));
  QFont font = fAlbumLabel->font();
  font.setUnderline(true);
  font.setBold(true);
  fAlbumLabel->setFont(font);
  fAlbumLabel->setCursor(Qt::PointingHandCursor);
  fAlbumLabel->setToolTip(QStringLiteral("Drop thumbnails here to add them to the working album"));
  albumLayout->addWidget(albumCaption);
  albumLayout->addWidget(fAlbumLabel);
  // Both the area and its label are filtered, so thumbnail drags and label clicks are handled in
  // eventFilter instead of by the widgets themselves.
  albumArea->installEventFilter(this);
  fAlbumLabel->installEventFilter(this);
  fAlbumArea = albumArea;
  layout->addWidget(albumArea);

  auto* groups = new QWidget(this);
  fGroupsLayout = new QVBoxLayout(groups);
  fGroupsLayout->setContentsMargins(0, 0, 0, 0);
  fGroupsLayout->setSpacing(1);
  layout->addWidget(groups, 1);
  BuildGroups();

  fWindowMenu = new QMenu(this);
  fStayOnTop = fWindowMenu->addAction(QStringLiteral("Stay on top"));
  fStayOnTop->setCheckable(true);
  connect(fStayOnTop, &QAction::toggled, this, &TfrmSideBar::SetStayOnTop);

  // A stored width below the minimum, such as 0 in a fresh state, is replaced by the default;
  // height and position are used as stored.
  const int width = fState.Width < TScreenLayout::kMinSideBarWidth ? TScreenLayout::kDefaultSideBarWidth : fState.Width;
  resize(width, fState.Height);
  move(fState.Left, fState.Top);
  // A stored page index outside the groups leaves every group collapsed.
  SetActiveGroup(fState.PageIndex);
  Log(kWhere + QStringLiteral(".Create"), QStringLiteral("ready"));
}

TfrmSideBar::~TfrmSideBar() {
  StoreState();
  Log(kWhere + QStringLiteral(".Destroy"), QStringLiteral("state stored"));
}

void TfrmSideBar::BuildGroups() {
  // Header and panel are added in pairs, so the layout reads header 0, panel 0, header 1, panel 1
  // and so on. SetPanel relies on each panel's position in that layout.
  for (int group = 0; group < gCount; ++group) {
    auto* header = new QToolButton(this);
    header->setText(GroupCaption(group));
    header->setCheckable(true);
    header->setToolButtonStyle(Qt::ToolButtonTextOnly);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header->setToolTip(GroupHint(group));
    header->setObjectName(QStringLiteral("group%1").arg(group));
    if (group == gMyArchive) {
      header->setStyleSheet(QStringLiteral(
          "QToolButton { background: maroon; color: white; font-weight: bold; border: none; padding: 4px; }"));
    } else if (IsSelectionPanel(group)) {
      header->setStyleSheet(QStringLiteral(
          "QToolButton { background: #dfe8f2; border: 1px solid #b8c6d6; padding: 3px; text-align: left; }"));
    } else {
      header->setStyleSheet(QStringLiteral(
          "QToolButton { background: #e8e8e8; border: 1px solid #c8c8c8; padding: 3px; text-align: left; }"));
    }
    // Clicking the open header again keeps it open: the checkable button unchecks itself, but
    // SetActiveGroup checks it again.
    connect(header, &QToolButton::clicked, this, [this, group] {
      SetActiveGroup(group);
      emit GroupActivated(group);
    });
    fHeaders[size_t(group)] = header;
    fGroupsLayout->addWidget(header);

    // Until the real window comes, the group holds its hint.
    auto* placeholder = new QLabel(GroupHint(group), this);
    placeholder->setWordWrap(true);
    placeholder->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    placeholder->setMargin(6);
    placeholder->setToolTip(GroupHint(group));
    if (IsSelectionPanel(group)) placeholder->setStyleSheet(QStringLiteral("background: #eef3f8; color: #506070;"));
    if (group == gMyArchive) placeholder->setStyleSheet(QStringLiteral("color: #703030;"));
    fPanels[size_t(group)] = placeholder;
    // Stretch 1 on the panels, with fixed-height headers, lets the visible panel take the free
    // height.
    fGroupsLayout->addWidget(placeholder, 1);
    placeholder->hide();
  }
}

QWidget* TfrmSideBar::Panel(int group) const {
  return group >= 0 && group < gCount ? fPanels[size_t(group)] : nullptr;
}

// Null panels and out-of-range groups are ignored.
void TfrmSideBar::SetPanel(int group, QWidget* panel) {
  if (group < 0 || group >= gCount || !panel) return;
  QWidget* old = fPanels[size_t(group)];
  // Inserting at the old panel's index puts the new one directly under its header.
  const int index = fGroupsLayout->indexOf(old);
  // The layout takes the panel over into the groups' widget.
  fGroupsLayout->insertWidget(index, panel, 1);
  if (panel->toolTip().isEmpty()) panel->setToolTip(GroupHint(group));
  fPanels[size_t(group)] = panel;
  // Deleting the old panel also takes it out of the layout, so a pointer to it obtained earlier
  // from Panel must not be used afterwards.
  delete old;
  panel->setVisible(group == fActive);
}

void TfrmSideBar::SetActiveGroup(int group) {
  // Any out-of-range group makes fActive -1, which unchecks all headers and hides all panels; at
  // most one panel is ever visible.
  fActive = group >= 0 && group < gCount ? group : -1;
  for (int g = 0; g < gCount; ++g) {
    fHeaders[size_t(g)]->setChecked(g == fActive);
    fPanels[size_t(g)]->setVisible(g == fActive);
  }
}

void TfrmSideBar::SetWorkingAlbum(TWorkingAlbum* album) {
  fAlbum = album;
  UpdateAlbumLabel();
}

void TfrmSideBar::UpdateAlbumLabel() {
  fAlbumLabel->setText(fAlbum ? fAlbum->LabelText() : TWorkingAlbum::kNone);
}

bool TfrmSideBar::StayOnTop() const {
  return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TfrmSideBar::SetStayOnTop(bool on) {
  // The early return stops the menu's toggled signal from setting the flag again when it already
  // matches.
  if (on == StayOnTop()) return;
  const bool visible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, on);
  // Changing the flags hides a shown window.
  if (visible) show();
  // Keeps the menu check in step when this is called from outside, without toggled calling back
  // in.
  QSignalBlocker block(fStayOnTop);
  fStayOnTop->setChecked(on);
}

void TfrmSideBar::StoreState() const {
  const QRect g = geometry();
  fState.Left = g.x();
  fState.Top = g.y();
  fState.Width = g.width();
  fState.Height = g.height();
  // With no group open, the stored page is left as it was.
  if (fActive >= 0) fState.PageIndex = fActive;
}

void TfrmSideBar::closeEvent(QCloseEvent* event) {
  // Closing only hides: the side bar lives as long as the main window.
  event->ignore();
  hide();
}

void TfrmSideBar::dragEnterEvent(QDragEnterEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier) && !TDroppedFiles::LocalPaths(event->mimeData()).isEmpty())
    event->acceptProposedAction();
}

void TfrmSideBar::dropEvent(QDropEvent* event) {
  const QStringList paths = TDroppedFiles::LocalPaths(event->mimeData());
  // Checked again on drop, because Ctrl can be pressed after the drag entered.
  if (paths.isEmpty() || (event->modifiers() & Qt::ControlModifier)) return;
  event->acceptProposedAction();
  emit FilesDropped(paths);
}

void TfrmSideBar::contextMenuEvent(QContextMenuEvent* event) {
  fWindowMenu->popup(event->globalPos());
}

bool TfrmSideBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched != fAlbumArea && watched != fAlbumLabel) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::DragEnter: {
      auto* drag = static_cast<QDragEnterEvent*>(event);
      // Only thumbnails, and only when there is an album to put them in.
      if (TFotoIdsMime::Carries(drag->mimeData()) && fAlbum && fAlbum->IsSet())
        drag->acceptProposedAction();
      else
        drag->ignore();
      // The enter event is consumed either way, so the frame's own drag handling does not see it.
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      // A drop without thumbnail data returns false, so normal delivery continues.
      if (!TFotoIdsMime::Carries(drop->mimeData())) return false;
      drop->acceptProposedAction();
      DropOnAlbum(TFotoIdsMime::Ids(drop->mimeData()));
      return true;
    }
    case QEvent::MouseButtonRelease:
      // Only a left-button release on the label itself counts as a click; releases elsewhere in
      // the area pass through.
      if (watched == fAlbumLabel && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit AlbumLabelClicked();
        return true;
      }
      return false;
    default:
      return false;
  }
}

void TfrmSideBar::DropOnAlbum(const std::vector<int>& photoIds) {
  // Without a set album nothing is added, and the failure is reported by signal.
  if (!fAlbum || !fAlbum->IsSet()) {
    emit AlbumDropFailed(QStringLiteral("No working album selected"));
    return;
  }
  // The album area is highlighted while the links are written.
  const QPalette normal = fAlbumArea->palette();
  QPalette highlighted = normal;
  // lighter(170) raises the highlight colour's brightness by 70 percent.
  highlighted.setColor(QPalette::Window, palette().color(QPalette::Highlight).lighter(170));
  fAlbumArea->setPalette(highlighted);
  // repaint paints at once. AddPhotos runs before control returns to the event loop, so a
  // scheduled update would only come after the palette is restored.
  fAlbumArea->repaint();
  const TAddToAlbumResult result = fAlbum->AddPhotos(photoIds);
  fAlbumArea->setPalette(normal);
  UpdateAlbumLabel();
  Log(kWhere + QStringLiteral(".DropOnAlbum"),
      QStringLiteral("-- added %1, already there %2").arg(result.Added).arg(result.Duplicates));
  if (!result.Errors.isEmpty()) {
    Log(kWhere + QStringLiteral(".DropOnAlbum"), QStringLiteral("Error: ") + result.Errors.join(QStringLiteral("; ")));
    // Only the first error goes out by signal; all of them are in the log.
    emit AlbumDropFailed(result.Errors.first());
  }
  // Example: dropping three thumbnails that are all already in the album gives Added 0 and
  // Duplicates 3, which are logged, and no AlbumChanged is emitted.
  if (result.Added > 0) emit AlbumChanged();
}
