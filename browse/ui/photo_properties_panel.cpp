/*
 * Shows one photo's editable properties, keywords and copies on one tab and its EXIF values on
 * another, and writes the edits back with Store. Show fills every widget with fFilling set, so the
 * change signals that filling fires do not mark the panel changed; after that, user edits reach
 * MarkChanged, which shows Save and Cancel. The series, quality and location lists are filled once
 * in the constructor. Copies are listed with a pointer to their TCopy in the item data, which
 * CurrentCopy reads back.
 */
#include "browse/ui/photo_properties_panel.h"

#include "catalogue/catalogue.h"
#include "catalogue/copy.h"
#include "catalogue/dm_foto.h"
#include "catalogue/foto.h"
#include "common/log.h"
#include "common/vx_files.h"
#include "store/application_settings.h"
#include "store/dm_main.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTreeWidget>

#include <algorithm>
#include <exception>

TPhotoPropertiesPanel::TPhotoPropertiesPanel(TCatalogue& catalogue, const QList<TCopyCommand>& copyCommands,
                                             QWidget* parent)
    : QTabWidget(parent) {
  auto* properties = new QWidget;
  auto* form = new QFormLayout(properties);
  fSeries = new QComboBox;
  fLocation = new QComboBox;
  fLocation->setEditable(true);
  fPhotographer = new QComboBox;
  fPhotographer->setEditable(true);
  fQuality = new QComboBox;
  fDescription = new QPlainTextEdit;
  fDescription->setMaximumHeight(70);
  fKeywords = new QListWidget;
  fKeywords->setSortingEnabled(true);
  fKeywordBox = new QComboBox;
  fKeywordBox->setEditable(true);
  auto* addKeyword = new QPushButton(QStringLiteral("Add"));
  auto* deleteKeyword = new QPushButton(QStringLiteral("Delete"));
  auto* keywordRow = new QHBoxLayout;
  keywordRow->addWidget(fKeywordBox, 1);
  keywordRow->addWidget(addKeyword);
  keywordRow->addWidget(deleteKeyword);
  fCopies = new QListWidget;
  fCopies->setObjectName(QStringLiteral("copies"));
  auto* copyButtons = new QGridLayout;
  // Three buttons to a row: i = 4 lands in row 1, column 1.
  for (int i = 0; i < copyCommands.size(); ++i) {
    auto* button = new QPushButton(copyCommands[i].first);
    connect(button, &QPushButton::clicked, this, copyCommands[i].second);
    copyButtons->addWidget(button, i / 3, i % 3);
  }
  connect(fCopies, &QListWidget::itemDoubleClicked, this, [this] {
    if (TCopy* copy = CurrentCopy()) emit CopyActivated(copy);
  });
  fSave = new QPushButton(QStringLiteral("Save"));
  fCancel = new QPushButton(QStringLiteral("Cancel"));
  auto* saveRow = new QHBoxLayout;
  saveRow->addStretch();
  saveRow->addWidget(fSave);
  saveRow->addWidget(fCancel);
  form->addRow(QStringLiteral("Series"), fSeries);
  form->addRow(QStringLiteral("Location"), fLocation);
  form->addRow(QStringLiteral("Photographer"), fPhotographer);
  form->addRow(QStringLiteral("Quality"), fQuality);
  form->addRow(QStringLiteral("Description"), fDescription);
  form->addRow(QStringLiteral("Keywords"), fKeywords);
  form->addRow(QString(), keywordRow);
  form->addRow(QStringLiteral("Copies"), fCopies);
  form->addRow(QString(), copyButtons);
  form->addRow(saveRow);
  fSave->hide();
  fCancel->hide();
  // The form scrolls rather than taking the picture's room.
  auto* propertiesScroll = new QScrollArea;
  propertiesScroll->setWidget(properties);
  propertiesScroll->setWidgetResizable(true);
  propertiesScroll->setFrameShape(QFrame::NoFrame);
  addTab(propertiesScroll, QStringLiteral("Properties"));
  fExif = new QTreeWidget;
  fExif->setHeaderLabels({QStringLiteral("Common properties"), QString()});
  addTab(fExif, QStringLiteral("Exif"));

  // Series and quality use activated, which fires only on a user's choice; the edit-text and text
  // signals also fire when Show fills them, which fFilling guards against.
  connect(fSeries, &QComboBox::activated, this, &TPhotoPropertiesPanel::MarkChanged);
  connect(fQuality, &QComboBox::activated, this, &TPhotoPropertiesPanel::MarkChanged);
  connect(fLocation, &QComboBox::editTextChanged, this, &TPhotoPropertiesPanel::MarkChanged);
  connect(fPhotographer, &QComboBox::editTextChanged, this, &TPhotoPropertiesPanel::MarkChanged);
  connect(fDescription, &QPlainTextEdit::textChanged, this, &TPhotoPropertiesPanel::MarkChanged);
  connect(addKeyword, &QPushButton::clicked, this, [this] { AddKeywordText(fKeywordBox->currentText()); });
  connect(deleteKeyword, &QPushButton::clicked, this, [this] {
    if (auto* item = fKeywords->currentItem()) emit KeywordDeleteRequested(item->text());
  });
  connect(fSave, &QPushButton::clicked, this, &TPhotoPropertiesPanel::SaveRequested);
  connect(fCancel, &QPushButton::clicked, this, &TPhotoPropertiesPanel::CancelRequested);

  // Filled once: the lists the properties choose from.
  try {
    // The series and quality rows carry their ids as item data, which Show finds and Store writes
    // back.
    for (const auto& [name, id] : catalogue.Foto().Series()) fSeries->addItem(name, id);
    for (const auto& [name, id] : catalogue.Foto().Qualities()) fQuality->addItem(name, id);
    fLocation->addItems(catalogue.Foto().Locations().Names());
  } catch (const std::exception& e) {
    Log(QStringLiteral("TfrmFotoViewer.Create"), QStringLiteral("Error: ") + QString::fromLocal8Bit(e.what()));
  }
  // The photographers come from the settings, outside the try, so a failing catalogue query still
  // leaves them filled.
  fPhotographer->addItems(AppSettings().PhotographerList().Names());
}

void TPhotoPropertiesPanel::Show(TFoto* photo) {
  fPhoto = photo;
  fFilling = true;
  fKeywords->clear();
  fCopies->clear();
  fDescription->clear();
  if (fPhoto) {
    // findData answers -1 for an id not in the list, which leaves the combo box with no selection.
    fSeries->setCurrentIndex(fSeries->findData(fPhoto->ReportageId()));
    fQuality->setCurrentIndex(fQuality->findData(fPhoto->Quality()));
    fLocation->setEditText(fPhoto->Location());
    fPhotographer->setEditText(fPhoto->Photographer());
    fDescription->setPlainText(fPhoto->Description());
    fKeywords->addItems(fPhoto->KeywordTexts());
  }
  FillCopies();
  FillExif();
  // Marked unchanged only after every widget is filled, so the panel starts hidden of Save and
  // Cancel.
  SetChanged(false);
  fFilling = false;
}

void TPhotoPropertiesPanel::FillExif() {
  fExif->clear();
  if (!fPhoto) return;
  // The camera's values as the archive keeps them, in the order photographers read them.
  const QDate date = fPhoto->ExifDate().date();
  const QList<std::pair<QString, QString>> rows = {
      {QStringLiteral("Date"),
       date.isValid() && date.year() > 1900 ? QLocale().toString(date, QLocale::ShortFormat) : QString()},
      {QStringLiteral("Time"), fPhoto->ExifTime().time().toString(QStringLiteral("HH:mm:ss"))},
      {QStringLiteral("Aperture"), fPhoto->ExifAperture()},
      {QStringLiteral("Exposure"), fPhoto->ExifExposure()},
      {QStringLiteral("Focal length"), fPhoto->ExifFocalLength()},
      {QStringLiteral("Color space"), fPhoto->ExifColorSpace()},
      {QStringLiteral("DPi"), fPhoto->ExifDpi()},
      {QStringLiteral("Flash"), fPhoto->ExifFlash()},
      {QStringLiteral("ISO"), fPhoto->ExifIso()},
      {QStringLiteral("Make"), fPhoto->ExifMake()},
      {QStringLiteral("Model"), fPhoto->ExifModel()},
      {QStringLiteral("White balance"), fPhoto->ExifWhiteBalance()}};
  for (const auto& [name, value] : rows) new QTreeWidgetItem(fExif, {name, value});
}

void TPhotoPropertiesPanel::FillCopies() {
  // The row is remembered before clear() and clamped afterwards: row 5 with three copies left
  // becomes row 2, and no current row (-1) becomes row 0.
  const int current = fCopies->currentRow();
  fCopies->clear();
  if (!fPhoto) return;
  TEnumerator copies = fPhoto->Copies();
  while (TPersObj* object = copies.Next()) {
    auto* copy = static_cast<TCopy*>(object);
    auto* item = new QListWidgetItem(copy->FileName(), fCopies);
    item->setToolTip(copy->Description());
    // The raw TCopy pointer is stored for CurrentCopy to cast back.
    item->setData(Qt::UserRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(copy)));
    // The copy that is the picture stands out.
    QFont font = item->font();
    font.setBold(vx_files::SamePath(copy->FileName(), fPhoto->DefaultFileName()));
    item->setFont(font);
  }
  if (fCopies->count() > 0) fCopies->setCurrentRow(std::clamp(current, 0, fCopies->count() - 1));
}

void TPhotoPropertiesPanel::Store(TFoto& photo) const {
  photo.SetDescription(fDescription->toPlainText());
  // Location and photographer are stored trimmed; series and quality only when a row is selected.
  photo.SetLocation(fLocation->currentText().trimmed());
  photo.SetPhotographer(fPhotographer->currentText().trimmed());
  if (fSeries->currentIndex() >= 0) photo.SetReportageId(fSeries->currentData().toInt());
  if (fQuality->currentIndex() >= 0) photo.SetQuality(fQuality->currentData().toInt());
  // Each listed keyword is passed to AddKeyword; Store itself removes none.
  for (const QString& word : KeywordList()) photo.AddKeyword(word);
}

void TPhotoPropertiesPanel::SetChanged(bool changed) {
  fChanged = changed;
  fSave->setVisible(changed);
  fCancel->setVisible(changed);
}

void TPhotoPropertiesPanel::MarkChanged() {
  // Changes while Show fills the widgets, or with no photo shown, are ignored.
  if (fFilling || !fPhoto) return;
  SetChanged(true);
}

QStringList TPhotoPropertiesPanel::KeywordList() const {
  QStringList words;
  for (int i = 0; i < fKeywords->count(); ++i) words << fKeywords->item(i)->text();
  return words;
}

QStringList TPhotoPropertiesPanel::SplitKeywords(const QString& text) {
  static const QRegularExpression separators(QStringLiteral("[;+,]"));
  QStringList words;
  for (const QString& part : text.split(separators)) {
    const QString word = part.trimmed();
    // Repeats are compared without case, so "sea; Beach,sea + " gives "sea" and "Beach", and
    // "Sea,sea" gives "Sea" only.
    if (!word.isEmpty() && !words.contains(word, Qt::CaseInsensitive)) words << word;
  }
  return words;
}

bool TPhotoPropertiesPanel::AddKeywordText(const QString& text) {
  const QStringList listed = KeywordList();
  bool added = false;
  for (const QString& word : SplitKeywords(text))
    if (!listed.contains(word, Qt::CaseInsensitive)) {
      fKeywords->addItem(word);
      added = true;
    }
  // The raw text goes to the top of the box's history unless it is already there exactly or is
  // blank; the box is then emptied.
  if (fKeywordBox->findText(text) < 0 && !text.trimmed().isEmpty()) fKeywordBox->insertItem(0, text);
  fKeywordBox->setEditText({});
  if (added) MarkChanged();
  return added;
}

void TPhotoPropertiesPanel::RemoveKeyword(const QString& keyword) {
  // MatchFixedString compares without case, so every listed spelling of the keyword is removed;
  // the panel is not marked changed.
  for (auto* item : fKeywords->findItems(keyword, Qt::MatchFixedString)) delete item;
}

QStringList TPhotoPropertiesPanel::CopyFiles() const {
  QStringList files;
  for (int i = 0; i < fCopies->count(); ++i) files << fCopies->item(i)->text();
  return files;
}

TCopy* TPhotoPropertiesPanel::CurrentCopy() const {
  const QListWidgetItem* item = fCopies->currentItem();
  // With no photo shown the answer is nullptr, whatever row is current.
  return fPhoto && item ? reinterpret_cast<TCopy*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

void TPhotoPropertiesPanel::SelectCopy(int index) {
  fCopies->setCurrentRow(index);
}

int TPhotoPropertiesPanel::CopyCount() const {
  return fCopies->count();
}
