/*
 * Shows the user's image formats in a four-column list and lets one be marked. The constructor
 * sorts the formats once and keeps that copy in fFormats, so a row number is also an index into
 * fFormats; SelectFormat and Chosen both rely on this. Each selection change passes through
 * UpdateOk, so OK is enabled only while a row is marked, and activating a row accepts at once.
 * Open builds a self-deleting instance, shows it without blocking and, on accept, passes the
 * chosen format to a callback.
 */
#include "export/ui/frm_format_chooser.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmFormatChooser::TfrmFormatChooser(const TFormatList& formats, QWidget* parent)
    : QDialog(parent), fFormats(formats.Sorted()) {
  setObjectName(QStringLiteral("TfrmFormatChooser"));
  setWindowTitle(QStringLiteral("Select a format"));

  fList = new QTreeWidget;
  fList->setObjectName(QStringLiteral("Formats"));
  fList->setRootIsDecorated(false);
  fList->setUniformRowHeights(true);
  fList->setHeaderLabels(
      {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Quality"), QStringLiteral("Full size")});
  for (const TFormatObject& format : fFormats) {
    auto* item = new QTreeWidgetItem(fList, {format.Name, QString::number(format.Size), QString::number(format.Quality),
                                             format.FullSize ? QStringLiteral("True") : QStringLiteral("False")});
    // Only columns 1 and 2 (size and quality) hold numbers and are right-aligned; the True/False
    // column keeps the default alignment.
    for (int column = 1; column < 3; ++column) item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  }
  fList->header()->setStretchLastSection(false);
  fList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  // The name column takes the spare width and the other three fit their contents;
  // stretchLastSection is turned off so the full-size column does not take that width instead.
  for (int column = 1; column < 4; ++column)
    fList->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);

  fButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(fButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(fButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(fList, &QTreeWidget::itemSelectionChanged, this, &TfrmFormatChooser::UpdateOk);
  // Activating a row (double-click or Enter) accepts only when a row is marked, so the same rule
  // holds as for the OK button.
  connect(fList, &QTreeWidget::itemActivated, this, [this] {
    if (Chosen()) accept();
  });

  auto* layout = new QVBoxLayout(this);
  // With no formats a hint sits above the list; the list is still shown, and OK stays disabled
  // because Chosen finds nothing.
  if (fFormats.empty()) {
    auto* none = new QLabel(QStringLiteral("No image formats yet: \"Save image format\" adds one."));
    none->setObjectName(QStringLiteral("NoFormats"));
    none->setWordWrap(true);
    layout->addWidget(none);
  }
  layout->addWidget(fList);
  layout->addWidget(fButtons);
  resize(420, 300);
  // Nothing is selected yet, so this starts with OK disabled.
  UpdateOk();
}

TfrmFormatChooser* TfrmFormatChooser::Open(QWidget* parent, const TFormatList& formats, const QString& current,
                                           std::function<void(const TFormatObject&)> chosen) {
  auto* chooser = new TfrmFormatChooser(formats, parent);
  // The pointer returned by Open is usable only until the window closes, because Qt then deletes
  // it.
  chooser->setAttribute(Qt::WA_DeleteOnClose);
  chooser->SelectFormat(current);
  // The chooser is the context object of this connection, so the connection goes away with it; the
  // callback is moved into the lambda.
  connect(chooser, &QDialog::accepted, chooser, [chooser, chosen = std::move(chosen)] {
    if (const std::optional<TFormatObject> format = chooser->Chosen()) chosen(*format);
  });
  // open() shows the dialog window-modal and returns at once; the result arrives through the
  // accepted connection.
  chooser->open();
  return chooser;
}

bool TfrmFormatChooser::SelectFormat(const QString& name) {
  for (int row = 0; row < int(fFormats.size()); ++row) {
    // Matching ignores letter case, so "jpeg" finds "JPEG"; when two names differ only in case,
    // the earlier one in sorted order wins.
    if (fFormats[size_t(row)].Name.compare(name, Qt::CaseInsensitive) != 0) continue;
    // In the tree's default single-selection mode, making the item current also selects it, which
    // fires itemSelectionChanged and enables OK.
    fList->setCurrentItem(fList->topLevelItem(row));
    return true;
  }
  return false;
}

std::optional<TFormatObject> TfrmFormatChooser::Chosen() const {
  const QList<QTreeWidgetItem*> marked = fList->selectedItems();
  if (marked.isEmpty()) return std::nullopt;
  const int row = fList->indexOfTopLevelItem(marked.constFirst());
  // Guards against a selected item that is not a top-level row of this list.
  if (row < 0 || row >= int(fFormats.size())) return std::nullopt;
  return fFormats[size_t(row)];
}

void TfrmFormatChooser::UpdateOk() {
  fButtons->button(QDialogButtonBox::Ok)->setEnabled(Chosen().has_value());
}
