/*
 * Drives the EXIF window: ids go into fIds and the list widget in the same order, so a list row
 * indexes fIds. Selecting a row runs ShowCurrent, which reloads that photo, refills fData with the
 * parsed EXIF groups and the photo info lines, and redraws the thumbnail; FillGrid then shows the
 * group chosen in the combo box, whose items come from fData's titles. A single window lives in
 * gInstance and is replaced when the catalogue changes or deleted on close after ExecModal.
 */
#include "intake/ui/frm_exif_info.h"

#include "catalogue/foto.h"
#include "common/log.h"
#include "imaging/exif_xml.h"
#include "intake/photo_info.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QImageReader>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace {

// A QPointer becomes null when its window is deleted, whether by Instance or by WA_DeleteOnClose,
// so the next Instance call makes a fresh window.
QPointer<TfrmExifInfo> gInstance;

std::unique_ptr<TFoto> LoadPhoto(int fotoId) {
  try {
    auto photo = TPersObj::CreateLoaded<TFoto>(fotoId);
    // An id the store cannot load gives no photo or one with Id 0 or below; both count as absent.
    if (photo && photo->Id() > 0) return photo;
  } catch (const std::exception& e) {
    Log(QStringLiteral("TfrmExifInfo.LoadPhoto"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
  }
  return nullptr;
}

}  // namespace

TfrmExifInfo* TfrmExifInfo::Instance(TCatalogue& catalogue) {
  // The old window is deleted before the new one is made, so only one of them ever exists.
  if (gInstance && gInstance->fCatalogue != &catalogue) delete gInstance.data();
  if (!gInstance) gInstance = new TfrmExifInfo(catalogue);
  return gInstance;
}

TfrmExifInfo::TfrmExifInfo(TCatalogue& catalogue) : QDialog(nullptr, Qt::Window), fCatalogue(&catalogue) {
  setObjectName(QStringLiteral("TfrmExifInfo"));
  setWindowTitle(QStringLiteral("EXIF information"));
  // A helper window: an open one does not keep the program running.
  setAttribute(Qt::WA_QuitOnClose, false);

  auto* layout = new QVBoxLayout(this);
  auto* splitter = new QSplitter(this);
  layout->addWidget(splitter, 1);

  fList = new QListWidget(splitter);
  fList->setObjectName(QStringLiteral("photos"));
  auto* right = new QWidget(splitter);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  fThumbnail = new QLabel(right);
  fThumbnail->setObjectName(QStringLiteral("thumbnail"));
  fThumbnail->setAlignment(Qt::AlignCenter);
  fThumbnail->setMinimumSize(128, 128);
  rightLayout->addWidget(fThumbnail);
  fGroups = new QComboBox(right);
  fGroups->setObjectName(QStringLiteral("groups"));
  // The combo items come from fData's titles, so a combo index is the group number that FillGrid
  // passes to fData.Lines.
  fGroups->addItems(fData.Titles());
  rightLayout->addWidget(fGroups);
  fGrid = new QTableWidget(0, 2, right);
  fGrid->setObjectName(QStringLiteral("grid"));
  fGrid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
  fGrid->horizontalHeader()->setStretchLastSection(true);
  fGrid->verticalHeader()->hide();
  fGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Lets this dialog catch Ctrl+C on the grid before the grid handles it (see eventFilter).
  fGrid->installEventFilter(this);
  rightLayout->addWidget(fGrid, 1);
  splitter->setStretchFactor(1, 1);

  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  fPrevious = new QPushButton(QStringLiteral("Previous"), this);
  fNext = new QPushButton(QStringLiteral("Next"), this);
  auto* print = new QPushButton(QStringLiteral("Print"), this);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  fStatus = new QLabel(this);
  fStatus->setObjectName(QStringLiteral("status"));
  buttons->addWidget(fPrevious);
  buttons->addWidget(fNext);
  buttons->addWidget(fStatus, 1);
  buttons->addWidget(print);
  buttons->addWidget(close);
  // Both stay off until ShowCurrent has a selected row to judge them by.
  fPrevious->setEnabled(false);
  fNext->setEnabled(false);

  connect(fPrevious, &QPushButton::clicked, this, &TfrmExifInfo::Previous);
  connect(fNext, &QPushButton::clicked, this, &TfrmExifInfo::Next);
  connect(print, &QPushButton::clicked, this,
          [this] { fStatus->setText(QStringLiteral("Print comes in a later version.")); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  connect(fList, &QListWidget::currentRowChanged, this, &TfrmExifInfo::ShowCurrent);
  connect(fGroups, &QComboBox::currentIndexChanged, this, &TfrmExifInfo::FillGrid);
  resize(700, 500);
}

TfrmExifInfo::~TfrmExifInfo() = default;

void TfrmExifInfo::AddPhotos(const QList<int>& fotoIds) {
  int first = -1;
  for (int id : fotoIds) {
    // An id already listed is not loaded again but can still be the one selected: with fIds {5,
    // 7}, adding {9, 7} appends 9 and selects row 2, while adding {7, 9} selects row 1.
    if (const qsizetype at = fIds.indexOf(id); at >= 0) {
      if (first < 0) first = int(at);
      continue;
    }
    auto photo = LoadPhoto(id);
    if (!photo) continue;
    if (first < 0) first = int(fIds.size());
    fIds << id;
    fList->addItem(photo->DisplayText());
  }
  if (first >= 0) SetCurrentIndex(first);
}

int TfrmExifInfo::CurrentIndex() const {
  return fList->currentRow();
}

void TfrmExifInfo::SetCurrentIndex(int index) {
  // Out-of-range indexes are ignored, so Previous on the first row and Next on the last do
  // nothing.
  if (index < 0 || index >= fList->count()) return;
  // setCurrentRow emits no currentRowChanged for the row already current, so that row is refreshed
  // by calling ShowCurrent directly.
  if (index == fList->currentRow())
    ShowCurrent();
  else
    fList->setCurrentRow(index);
}

void TfrmExifInfo::ShowCurrent() {
  const int index = CurrentIndex();
  fPrevious->setEnabled(index > 0);
  fNext->setEnabled(index >= 0 && index < fList->count() - 1);
  // Cleared first, so a photo that fails to load leaves empty groups and no thumbnail rather than
  // the previous photo's data.
  fData.Distribute({});
  fThumbnail->clear();
  auto photo = index >= 0 ? LoadPhoto(fIds.at(index)) : nullptr;
  if (photo) {
    const QImage thumbnail = photo->Thumbnail();
    fThumbnail->setPixmap(QPixmap::fromImage(thumbnail));
    // The stored file name only: this window never goes looking for files.
    const QFileInfo file(photo->DefaultFileName());
    // No stored name, or a name that is not a file, gives size 0, and the pixel size below then
    // comes from the EXIF record.
    const qint64 size = !photo->DefaultFileName().isEmpty() && file.isFile() ? file.size() : 0;
    fData.Distribute(ParseExifXml(photo->ExifXml()));
    // The picture's own size, not the thumbnail's: from the file when it is there, else as the
    // camera recorded it.
    QSize pixels = size > 0 ? QImageReader(file.filePath()).size() : QSize();
    // QImageReader reports an invalid size for a file it cannot read, which also falls back to the
    // camera's EXIF width and height.
    if (!pixels.isValid()) pixels = QSize(photo->ExifWidth(), photo->ExifHeight());
    fData.FillPhotoInfo(TPhotoInfo(*photo, size, pixels.width(), pixels.height()));
  }
  FillGrid();
}

int TfrmExifInfo::Group() const {
  return fGroups->currentIndex();
}

void TfrmExifInfo::SetGroup(int n) {
  fGroups->setCurrentIndex(n);
}

void TfrmExifInfo::FillGrid() {
  const QStringList lines = fData.Lines(Group());
  fGrid->setRowCount(int(lines.size()));
  for (int row = 0; row < lines.size(); ++row) {
    const QString& line = lines.at(row);
    // Split at the first '=', so "Caption=2009 / 012 - 007" gives "Caption" and "2009 / 012 -
    // 007"; later '=' signs stay in the value, and a line without one fills only the name column.
    const qsizetype cut = line.indexOf(u'=');
    fGrid->setItem(row, 0, new QTableWidgetItem(cut < 0 ? line : line.left(cut)));
    fGrid->setItem(row, 1, new QTableWidgetItem(cut < 0 ? QString() : line.mid(cut + 1)));
  }
}

QString TfrmExifInfo::GridText() const {
  QString text;
  // FillGrid sets both cells of every row, so item() finds an item in each cell read here.
  for (int row = 0; row < fGrid->rowCount(); ++row)
    text += fGrid->item(row, 0)->text() + u'\t' + fGrid->item(row, 1)->text() + QStringLiteral("\r\n");
  return text;
}

void TfrmExifInfo::CopyGrid() const {
  QGuiApplication::clipboard()->setText(GridText());
}

bool TfrmExifInfo::eventFilter(QObject* watched, QEvent* event) {
  // Accepting ShortcutOverride keeps Ctrl+C from being taken as a shortcut, so it arrives as a
  // KeyPress; copying only on that KeyPress copies once, and answering true keeps the grid's own
  // cell copy from running.
  if (watched == fGrid && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    // The whole group, not just the current cell as the grid itself would copy.
    event->accept();
    if (event->type() == QEvent::KeyPress) CopyGrid();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

int TfrmExifInfo::ExecModal() {
  // Set before exec, so closing deletes the window, and gInstance turns null for the next Instance
  // call.
  setAttribute(Qt::WA_DeleteOnClose);
  return exec();
}

QString TfrmExifInfo::StatusText() const {
  return fStatus->text();
}
