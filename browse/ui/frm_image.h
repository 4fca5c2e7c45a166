#pragma once
// The large-image window ("Image:" + the photo's caption): one photo in a zoomable picture pane with
// a rubber-band selection of a chosen aspect ratio, an information overlay, full screen, movie
// playing and the album commands. Commands that belong to other windows (edit, export, e-mail,
// printing, ...) are handed out as CommandRequested; without a receiver the window says they come
// later.
//
//   auto* image = new TfrmImage(mainWindow, catalogue, fotoId);
//   image->SetAlbumProvider([] { return AppSettings().CurrentAlbum(); });
//   image->show();

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class QAction;
class QLabel;
class TCatalogue;
class TFoto;
class TPhotoCommands;
class TPicturePane;

class TfrmImage : public QWidget {
  Q_OBJECT
 public:
  using TInfoRows = QList<std::pair<QString, QString>>;
  // Opens a file with the desktop's program for it; false with a reason when it cannot.
  using TOpenDocument = std::function<bool(const QString& file, QString* error)>;

  TfrmImage(QWidget* parent, TCatalogue& catalogue, int fotoId);
  ~TfrmImage() override;

  // Shows the photo fitted to the window; false (the pane then says "Image [file] cannot be
  // displayed") when its picture cannot be found or decoded.
  bool ShowPhoto(int fotoId);
  int FotoId() const { return fFotoId; }
  // Shows the picture again after it changed on disk, keeping the overlay.
  void Reload();

  // Where "Add to selected album" / "Remove from selected album" find the album; -1 or 0 is none.
  void SetAlbumProvider(std::function<int()> provider) { fAlbumProvider = std::move(provider); }
  void AddToSelectedAlbum();
  void RemoveFromSelectedAlbum();

  void SetInfoVisible(bool on);
  bool InfoVisible() const;
  // The overlay's rows: "Filesize", size ("%d x %d"), "Format", "Date/time", ... in display order.
  const TInfoRows& InfoRows() const { return fInfo; }

  void SetFullScreen(bool on);
  void PlayMovie();

  // --- parts, for the main window and tests ----------------------------------------------------
  TPicturePane& Picture() { return *fPane; }
  QAction* Action(const QString& caption) const { return fActions.value(caption); }
  // The status line: the selection's ratio name or the last message.
  QString StatusText() const;
  // Messages that need an answer-less dialog ("Cannot play movie: ..."); replaceable.
  std::function<void(const QString& text)>& Inform() { return fInform; }
  TOpenDocument& OpenDocument() { return fOpenDocument; }

 signals:
  void AlbumChanged(int albumId);
  void BackRequested();
  // The viewer's scroll keys pressed here: -10 back (Ctrl+Alt+Left/Up), +10 forward (Right/Down).
  void ScrollRequested(int delta);
  // "Edit image", "Export", "Email", "Social media", "Image-files manager" and the print commands.
  void CommandRequested(const QString& caption, int fotoId);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildActions();
  QAction* AddAction(const QString& caption, std::function<void()> run, const QList<QKeySequence>& keys = {});
  void HandOut(const QString& caption);
  void FillInfo(const TFoto& photo, const QString& file);
  void PlaceInfo();
  void ShowStatus(const QString& text);

  TCatalogue& fCatalogue;
  std::unique_ptr<TPhotoCommands> fCommands;
  TPicturePane* fPane;
  QLabel* fInfoLabel;
  QLabel* fStatus;
  QHash<QString, QAction*> fActions;
  std::function<int()> fAlbumProvider;
  std::function<void(const QString&)> fInform;
  TOpenDocument fOpenDocument;
  TInfoRows fInfo;
  int fFotoId = -1;
  bool fInfoShown = false;
  QString fOriginal;  // the photo's original file as stored, for "Play movie"
  Qt::WindowStates fStateBeforeFullScreen;
};
