#pragma once
// The side bar below the main strip: a vertical group bar holding "My Archive", the Albums, Series and
// Batches trees and the Locations, Image quality and Keywords panels, with the working album's label
// on top. Thumbnails dropped on that label go into the working album.

#include <QStringList>
#include <QWidget>

#include <array>

class QLabel;
class QToolButton;
class QVBoxLayout;
class QMenu;
class TSideBarState;
class TWorkingAlbum;

class TfrmSideBar : public QWidget {
  Q_OBJECT
 public:
  enum TGroup { gMyArchive, gAlbums, gSeries, gBatches, gLocations, gImageQuality, gKeywords, gCount };

  static inline const QString kTreeHint = QStringLiteral("Click item to browse images");
  static QString GroupCaption(int group);
  // "Drag a %s over one or more selected image(s) to modify their %ss" for a selection panel, the tree
  // hint for a tree group, empty for "My Archive".
  static QString GroupHint(int group);

  // The geometry and the active group come from state and go back to it when the side bar is
  // destroyed; the caller saves the settings after that.
  explicit TfrmSideBar(TSideBarState& state, QWidget* parent = nullptr);
  ~TfrmSideBar() override;

  // A group's panel; until a window is docked there it holds a placeholder with the group's hint.
  QWidget* Panel(int group) const;
  // Docks a panel into a group (the side bar takes it over); the placeholder goes.
  void SetPanel(int group, QWidget* panel);

  int ActiveGroup() const { return fActive; }
  // Opens the group and closes the others; an index out of range opens none.
  void SetActiveGroup(int group);

  // The album whose label the side bar shows and into which dropped thumbnails go (nullptr for none).
  void SetWorkingAlbum(TWorkingAlbum* album);
  void UpdateAlbumLabel();
  QLabel* AlbumLabel() const { return fAlbumLabel; }

  bool StayOnTop() const;
  void SetStayOnTop(bool on);
  QMenu* WindowMenu() const { return fWindowMenu; }

  // Copies geometry and active group into the state object.
  void StoreState() const;

 signals:
  void AlbumLabelClicked();
  void AlbumChanged();                          // photos were added to the working album
  void FilesDropped(const QStringList& paths);  // files or folders from the file manager
  void GroupActivated(int group);
  void AlbumDropFailed(const QString& message);  // a refused or failed drop, one line

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildGroups();
  void DropOnAlbum(const std::vector<int>& photoIds);

  TSideBarState& fState;
  TWorkingAlbum* fAlbum = nullptr;
  QLabel* fAlbumLabel = nullptr;
  QWidget* fAlbumArea = nullptr;
  QVBoxLayout* fGroupsLayout = nullptr;
  std::array<QToolButton*, gCount> fHeaders{};
  std::array<QWidget*, gCount> fPanels{};
  int fActive = -1;
  QMenu* fWindowMenu = nullptr;
  QAction* fStayOnTop = nullptr;
};
