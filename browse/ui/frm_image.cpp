/*
 * Implements the large-image window. The constructor builds a picture pane, a status label and an
 * info label laid over the pane, then registers every command through AddAction and shows the
 * requested photo. Actions are kept in a hash keyed by caption, and ShowPhoto, the toggles and
 * tests look them up by that caption, so BuildActions must run before the first ShowPhoto.
 * ShowPhoto loads the photo, locates its picture through TPhotoCommands, shows it and rebuilds the
 * info rows. Album commands get their album from a replaceable provider, and messages and document
 * opening go through replaceable callbacks.
 */
#include "browse/ui/frm_image.h"

#include "catalogue/photo_commands.h"
#include "browse/ui/picture_pane.h"
#include "browse/ui/presentation_hook.h"
#include "catalogue/catalogue.h"
#include "catalogue/dm_album.h"
#include "catalogue/foto.h"
#include "common/log.h"
#include "intake/exif_columns.h"
#include "imaging/graphics_format_collection.h"
#include "store/application_settings.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QMetaMethod>
#include <QScreen>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

namespace {

// Returns the photo only when it loaded with a positive Id. A thrown exception is logged and, like
// an Id of 0 or below, gives nullptr, so callers only need to test for null.
std::unique_ptr<TFoto> LoadPhoto(int fotoId) {
  try {
    auto photo = TPersObj::CreateLoaded<TFoto>(fotoId);
    if (photo && photo->Id() > 0) return photo;
  } catch (const std::exception& e) {
    Log(QStringLiteral("TfrmImage.LoadPhoto"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
  }
  return nullptr;
}

// Returns empty for an invalid date or a year of 1900 or earlier. Otherwise it gives the date part
// of the first argument and the time part of the second, with an invalid time written as 00:00:00.
QString DateTimeText(const QDateTime& date, const QDateTime& time) {
  // 1900-01-01 stands for "no date" in the archive.
  if (!date.isValid() || date.date().year() <= 1900) return {};
  return date.date().toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
         (time.isValid() ? time.time().toString(QStringLiteral("HH:mm:ss")) : QStringLiteral("00:00:00"));
}

// With one part empty the other is returned alone ("Make" + "" gives "Make"); with both present it
// gives "Make / Model"; with both empty it gives an empty string.
QString Joined(const QString& make, const QString& model) {
  if (make.isEmpty() || model.isEmpty()) return make + model;
  return make + QStringLiteral(" / ") + model;
}

}  // namespace

// The default album provider reads the current album from the application settings, and
// SetAlbumProvider replaces it. fInform and fOpenDocument are set before the actions exist,
// because action handlers and PlayMovie call them.
TfrmImage::TfrmImage(QWidget* parent, TCatalogue& catalogue, int fotoId)
    : QWidget(parent, Qt::Window),
      fCatalogue(catalogue),
      fCommands(std::make_unique<TPhotoCommands>(catalogue)),
      fAlbumProvider([] { return AppSettings().CurrentAlbum(); }) {
  setObjectName(QStringLiteral("TfrmImage"));
  setWindowTitle(QStringLiteral("Image:"));
  fInform = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
  fOpenDocument = [](const QString& file, QString* error) {
    const bool ok = QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    if (!ok && error) *error = QStringLiteral("no program opens this file");
    return ok;
  };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  fPane = new TPicturePane(this);
  layout->addWidget(fPane, 1);
  fStatus = new QLabel(this);
  fStatus->setObjectName(QStringLiteral("status"));
  layout->addWidget(fStatus);

  // Laid over the picture, not beside it, so switching it never moves the picture.
  fInfoLabel = new QLabel(fPane);
  fInfoLabel->setObjectName(QStringLiteral("info"));
  fInfoLabel->setAutoFillBackground(true);
  fInfoLabel->setMargin(6);
  fInfoLabel->setTextFormat(Qt::RichText);
  // Stays hidden until SetInfoVisible(true) is called and info rows exist.
  fInfoLabel->hide();

  // An empty selection clears the status line; otherwise the line shows the ratio name of the
  // selected size.
  connect(fPane, &TPicturePane::SelectionChanged, this,
          [this](const QRect& rect) { ShowStatus(rect.isEmpty() ? QString() : TPicturePane::RatioName(rect.size())); });
  setContextMenuPolicy(Qt::ActionsContextMenu);
  // Must come before ShowPhoto, which looks up "Play movie" and "Full screen" by caption and
  // dereferences the result.
  BuildActions();
  resize(800, 600);
  ShowPhoto(fotoId);
}

TfrmImage::~TfrmImage() = default;

// With Qt::WindowShortcut the keys work anywhere in this window. An exception thrown by run is
// caught, logged under "TfrmImage.<caption>" and shown through fInform, so it does not leave the
// Qt slot. A second action with the same caption replaces the hash entry, but both actions stay on
// the widget.
QAction* TfrmImage::AddAction(const QString& caption, std::function<void()> run, const QList<QKeySequence>& keys) {
  auto* action = new QAction(caption, this);
  if (!keys.isEmpty()) {
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
  }
  connect(action, &QAction::triggered, this, [this, run, caption] {
    try {
      run();
    } catch (const std::exception& e) {
      Log(QStringLiteral("TfrmImage.") + caption, QStringLiteral("Exception: ") + QString::fromUtf8(e.what()));
      fInform(QString::fromUtf8(e.what()));
    }
  });
  addAction(action);
  fActions.insert(caption, action);
  return action;
}

void TfrmImage::BuildActions() {
  // The pane's own commands (zoom, ratios and so on, as the pane defines them) come first in the
  // context menu.
  for (const TPicturePane::TCommand& command : fPane->Commands()) AddAction(command.Caption, command.Run, command.Keys);

  // Keys without a menu entry. Shortcuts, so the picture's scroll area does not eat the arrows.
  const auto key = [this](const QKeySequence& sequence, std::function<void()> run) {
    connect(new QShortcut(sequence, this), &QShortcut::activated, this, run);
  };
  // Escape only leaves full screen; it never enters it.
  key(QKeySequence(Qt::Key_Escape), [this] { SetFullScreen(false); });
  key(QKeySequence(Qt::CTRL | Qt::Key_Backspace), [this] { emit BackRequested(); });
  for (Qt::Key back : {Qt::Key_Left, Qt::Key_Up})
    key(QKeySequence(Qt::CTRL | Qt::ALT | back), [this] { emit ScrollRequested(-10); });
  for (Qt::Key forward : {Qt::Key_Right, Qt::Key_Down})
    key(QKeySequence(Qt::CTRL | Qt::ALT | forward), [this] { emit ScrollRequested(10); });

  AddAction(QStringLiteral("Add to selected album"), [this] { AddToSelectedAlbum(); });
  AddAction(QStringLiteral("Start presentation"), [this] {
    // Does nothing when no presentation hook is installed or no photo is shown.
    if (TPresentationHook::Start && fFotoId > 0) TPresentationHook::Start(this, fCatalogue, {fFotoId});
  });
  AddAction(QStringLiteral("Remove from selected album"), [this] { RemoveFromSelectedAlbum(); });
  auto* info = AddAction(QStringLiteral("Info"), [this] { SetInfoVisible(!InfoVisible()); },
                         {QKeySequence(Qt::CTRL | Qt::Key_I)});
  info->setCheckable(true);
  auto* full =
      AddAction(QStringLiteral("Full screen"), [this] { SetFullScreen(!isFullScreen()); }, {QKeySequence(Qt::Key_F11)});
  full->setCheckable(true);
  AddAction(QStringLiteral("Play movie"), [this] { PlayMovie(); });

  // Each of these captions is passed unchanged to HandOut, which forwards it as CommandRequested.
  for (const char* caption : {"Edit image", "Export", "Email", "Social media", "Image-files manager", "Print 10x15",
                              "Print 13x18", "Print 20x25", "Print full page", "Print selection"})
    AddAction(QString::fromLatin1(caption), [this, caption] { HandOut(QString::fromLatin1(caption)); });
}

// Previous rows, the original file name and the status are cleared first, so a failed load leaves
// nothing stale. On failure, SetInfoVisible(InfoVisible()) hides the overlay, because the rows are
// empty, but keeps the user's toggle state.
bool TfrmImage::ShowPhoto(int fotoId) {
  fFotoId = fotoId;
  fInfo.clear();
  fOriginal.clear();
  ShowStatus({});
  auto photo = LoadPhoto(fotoId);
  if (!photo) {
    setWindowTitle(QStringLiteral("Image:"));
    fPane->ShowMessage(QStringLiteral("Photo %1 is not in the archive").arg(fotoId));
    Action(QStringLiteral("Play movie"))->setEnabled(false);
    SetInfoVisible(InfoVisible());
    return false;
  }
  setWindowTitle(QStringLiteral("Image:") + photo->DisplayText());
  fOriginal = photo->FileName();
  // A movie enables "Play movie" and disables "Full screen"; a still picture does the opposite.
  const bool movie = TGraphicsFormatCollection::Instance().IsMovie(photo->FileName());
  Action(QStringLiteral("Play movie"))->setEnabled(movie);
  Action(QStringLiteral("Full screen"))->setEnabled(!movie);

  const QString file = fCommands->LocatePicture(*photo);
  bool shown = false;
  if (file.isEmpty())
    fPane->ShowMessage(QStringLiteral("Image [%1] cannot be displayed").arg(photo->DefaultFileName()));
  else
    shown = fPane->ShowFile(file);
  // An empty file name tells FillInfo to use only catalogued values.
  FillInfo(*photo, shown ? file : QString());
  SetInfoVisible(InfoVisible());
  return shown;
}

// Fit and zoom are read before ShowPhoto resets the view. A manual zoom is restored only if a
// picture is shown again.
void TfrmImage::Reload() {
  const bool fitted = fPane->Fitted();
  const double zoom = fPane->Zoom();
  ShowPhoto(fFotoId);
  if (!fitted && fPane->HasPicture()) fPane->SetZoom(zoom);
}

void TfrmImage::FillInfo(const TFoto& photo, const QString& file) {
  const TExifColumns exif = file.isEmpty() ? TExifColumns() : TExifColumns::Read(file);
  // What the shown file says wins; a picture without EXIF (a PNG copy) shows what was catalogued.
  const auto pick = [&exif](const QString& fromFile, const QString& stored) {
    return exif.Present ? fromFile : stored;
  };
  // The decoded picture's size is used when one is shown; otherwise the width and height stored in
  // the catalogue.
  const QSize size = fPane->HasPicture() ? fPane->Picture().size() : QSize(photo.ExifWidth(), photo.ExifHeight());
  // For example, 3145728 bytes / 1048576 gives "3.00 Mb". With no shown file the size is 0, giving
  // "0.00 Mb".
  const qint64 bytes = file.isEmpty() ? 0 : QFileInfo(file).size();
  QString format;
  if (!file.isEmpty()) {
    // Uses the collection's name for a known format; otherwise the format QImageReader detects
    // from the content, in upper case, which stays empty when nothing is detected.
    if (const TGraphicsFormat* known = TGraphicsFormatCollection::Instance().Find(file))
      format = known->Name;
    else
      format = QString::fromLatin1(QImageReader::imageFormat(file)).toUpper();
  }
  // Date/time and camera switch source as a whole on exif.Present. Location, caption and
  // photographer always come from the catalogue.
  fInfo = {
      {QStringLiteral("Filesize"), QString::asprintf("%.2f Mb", double(bytes) / 1048576.0)},
      {QStringLiteral("Size"), QString::asprintf("%d x %d", size.width(), size.height())},
      {QStringLiteral("Format"), format},
      {QStringLiteral("Date/time"),
       exif.Present ? DateTimeText(exif.Date, exif.Time) : DateTimeText(photo.ExifDate(), photo.ExifTime())},
      {QStringLiteral("Location"), photo.Location()},
      {QStringLiteral("Exposuretime"), pick(exif.Exposure, photo.ExifExposure())},
      {QStringLiteral("Aperture"), pick(exif.Aperture, photo.ExifAperture())},
      {QStringLiteral("Focal length"), pick(exif.FocalLength, photo.ExifFocalLength())},
      {QStringLiteral("Image caption"), photo.Description()},
      {QStringLiteral("Camera make/model"),
       exif.Present ? Joined(exif.Make, exif.Model) : Joined(photo.ExifMake(), photo.ExifModel())},
      {QStringLiteral("Filename"), file.isEmpty() ? photo.DefaultFileName() : file},
      {QStringLiteral("Photographer"), photo.Photographer()},
      {QStringLiteral("ISO"), pick(exif.Iso, photo.ExifIso())},
  };
  QString html = QStringLiteral("<table>");
  // Names and values are HTML-escaped because the label renders rich text.
  for (const auto& [name, value] : fInfo)
    html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(name.toHtmlEscaped(), value.toHtmlEscaped());
  fInfoLabel->setText(html + QStringLiteral("</table>"));
}

// fInfoShown keeps the user's choice even while there are no rows to show.
void TfrmImage::SetInfoVisible(bool on) {
  fInfoShown = on;
  fInfoLabel->setVisible(on && !fInfo.isEmpty());
  Action(QStringLiteral("Info"))->setChecked(on);
  if (on) PlaceInfo();
}

bool TfrmImage::InfoVisible() const {
  return fInfoShown;
}

// The label is resized to its table, pinned at 8,8 in the pane and raised above the pane's other
// children.
void TfrmImage::PlaceInfo() {
  fInfoLabel->adjustSize();
  fInfoLabel->move(8, 8);
  fInfoLabel->raise();
}

void TfrmImage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Keeps the overlay on top and sized after the window resizes.
  if (fInfoLabel->isVisible()) PlaceInfo();
}

void TfrmImage::AddToSelectedAlbum() {
  // A missing provider, or an album id of 0 or below, turns the command into a no-op.
  const int album = fAlbumProvider ? fAlbumProvider() : -1;
  if (album <= 0 || fFotoId <= 0) return;
  const TAddToAlbumResult result = fCatalogue.Album().AddToAlbum({fFotoId}, album);
  // Errors are joined one per line. AlbumChanged is still emitted so listeners refresh.
  if (!result.Errors.isEmpty()) fInform(result.Errors.join(u'\n'));
  emit AlbumChanged(album);
}

void TfrmImage::RemoveFromSelectedAlbum() {
  const int album = fAlbumProvider ? fAlbumProvider() : -1;
  if (album <= 0 || fFotoId <= 0) return;
  fCommands->RemoveFromAlbum({fFotoId}, album);
  emit AlbumChanged(album);
}

// The state before full screen is saved so that leaving restores it; for example, a maximized
// window returns maximized.
void TfrmImage::SetFullScreen(bool on) {
  if (on == isFullScreen()) return;
  if (on) {
    fStateBeforeFullScreen = windowState();
    setWindowState(windowState() | Qt::WindowFullScreen);
  } else {
    setWindowState(fStateBeforeFullScreen & ~Qt::WindowFullScreen);
  }
  Action(QStringLiteral("Full screen"))->setChecked(on);
}

void TfrmImage::PlayMovie() {
  // The stored original name decides whether this is a movie, not the located file.
  if (!TGraphicsFormatCollection::Instance().IsMovie(fOriginal)) return;
  auto photo = LoadPhoto(fFotoId);
  if (!photo) return;
  const QString located = fCommands->LocateOriginal(*photo);
  const QString file = located.isEmpty() ? photo->FileName() : located;
  Log(QStringLiteral("acPlayExecute"), QStringLiteral("play: ") + file);
  QString error = QStringLiteral("file not found");
  // fOpenDocument is called only when the original was located. Otherwise the message names the
  // stored file name with "file not found".
  if (located.isEmpty() || !fOpenDocument(file, &error))
    fInform(QStringLiteral("Cannot play movie: ") + file + QStringLiteral(" - ") + error);
}

void TfrmImage::HandOut(const QString& caption) {
  // Without a receiver for CommandRequested, the caption is reported on the status line instead.
  if (isSignalConnected(QMetaMethod::fromSignal(&TfrmImage::CommandRequested)))
    emit CommandRequested(caption, fFotoId);
  else
    ShowStatus(caption + QStringLiteral(" comes in a later version."));
}

void TfrmImage::ShowStatus(const QString& text) {
  fStatus->setText(text);
}

QString TfrmImage::StatusText() const {
  return fStatus->text();
}
