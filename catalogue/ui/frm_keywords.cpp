/*
 * Provides the single keyword panel on top of the selection panel. Create refuses a second panel
 * by checking a file-level pointer that the constructor sets and the destructor clears. Each read
 * of the entries hooks the catalogue's keyword list, whose change callback queues a Refresh, and
 * the destructor unhooks it. Each entry carries the keyword id as its key: dropping photos applies
 * it through TPhotoAssign::Keyword, and dragging carries the ids. A rename or a removal saves the
 * list and reports "TKeyword" through DataChanged.
 */
#include "catalogue/ui/frm_keywords.h"

#include "catalogue/catalogue.h"
#include "catalogue/foto_ids_mime.h"
#include "catalogue/global_keywords.h"
#include "catalogue/selection_mime.h"
#include "common/log.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTreeWidget>

namespace {
const QString kWhere = QStringLiteral("TfrmKeywords");
// The live panel, or nullptr.
TfrmKeywords* gInstance = nullptr;
}  // namespace

TfrmKeywords* TfrmKeywords::Create(QWidget* parent, TCatalogue& catalogue) {
  if (gInstance) {
    Log(kWhere + QStringLiteral(".Create"), QStringLiteral("refused: the keyword panel exists already"));
    return nullptr;
  }
  // The constructor sets gInstance, so Instance answers the panel only once it is built.
  return new TfrmKeywords(parent, catalogue);
}

TfrmKeywords* TfrmKeywords::Instance() {
  return gInstance;
}

TfrmKeywords::TfrmKeywords(QWidget* parent, TCatalogue& catalogue)
    : TfrmSelectionPanel(parent, catalogue, QStringLiteral("Keywords"), QStringLiteral("keyword"), true, true) {
  gInstance = this;
  Log(kWhere + QStringLiteral(".Create"), QStringLiteral("ready"));
}

TfrmKeywords::~TfrmKeywords() {
  // The callback is cleared so the keyword list no longer points at this panel. This is skipped
  // when no catalogue instance exists.
  if (TCatalogue* catalogue = TCatalogue::Instance()) catalogue->GlobalKeywords().SetChangeCallback({});
  gInstance = nullptr;
  Log(kWhere + QStringLiteral(".Destroy"), QStringLiteral("ready"));
}

void TfrmKeywords::Follow() {
  // The list is made anew with every archive that opens: hook the current one.
  QPointer<TfrmKeywords> self(this);
  Catalogue().GlobalKeywords().SetChangeCallback([self](TKeyword*) {
    if (self) QMetaObject::invokeMethod(self, &TfrmKeywords::Refresh, Qt::QueuedConnection);
  });
}

QList<TfrmSelectionPanel::TEntry> TfrmKeywords::ReadEntries() {
  Follow();
  QList<TEntry> entries;
  // The text is shown, and the keyword's id becomes the entry key.
  for (const auto& [text, keyword] : Catalogue().GlobalKeywords().SortedList()) entries.append({text, keyword->Id()});
  return entries;
}

TAssignResult TfrmKeywords::Apply(const TEntry& entry, const std::vector<int>& photoIds) {
  return TPhotoAssign::Keyword(Catalogue(), entry.Key.toInt(), photoIds);
}

QString TfrmKeywords::AddEntry(const QString& text) {
  TGlobalKeywords& keywords = Catalogue().GlobalKeywords();
  TKeyword* keyword = keywords.FindOrCreate(text);
  // An empty text tells the base that nothing was added: the keyword could not be found or made,
  // or the save failed.
  if (!keyword) return {};
  if (!keywords.Save()) return {};
  return keyword->Keyword();
}

bool TfrmKeywords::Rename(const TEntry& entry, const QString& text) {
  TGlobalKeywords& keywords = Catalogue().GlobalKeywords();
  TKeyword* keyword = keywords.FindById(entry.Key.toInt());
  if (!keyword) return false;
  // Two keywords with one text could not be told apart when photos are tagged by text.
  if (const TKeyword* other = keywords.Find(text); other && other != keyword) {
    Log(kWhere + QStringLiteral(".Rename"), QStringLiteral("refused: %1 exists already").arg(text));
    return false;
  }
  keyword->SetKeyword(text);
  if (!keywords.Save()) return false;
  emit DataChanged(QStringLiteral("TKeyword"));
  return true;
}

bool TfrmKeywords::RemoveSelected() {
  QTreeWidgetItem* item = SelectedItem();
  if (!item) return false;
  TGlobalKeywords& keywords = Catalogue().GlobalKeywords();
  TKeyword* keyword = keywords.FindById(EntryOf(item).Key.toInt());
  if (!keyword) return false;
  keywords.Remove(keyword);
  const bool saved = keywords.Save();
  // The tree is refreshed even when the save fails, but DataChanged is emitted only after a
  // successful save.
  Refresh();
  if (saved) emit DataChanged(QStringLiteral("TKeyword"));
  return saved;
}

bool TfrmKeywords::HandleKey(QKeyEvent* event) {
  // With Ctrl or Alt held, the key is not handled here.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  if (event->text() == QLatin1String(".")) {
    RemoveSelected();
    return true;
  }
  if (event->text() == QLatin1String("q")) {
    if (QTreeWidgetItem* item = SelectedItem()) Tree()->editItem(item);
    return true;
  }
  if (event->text() == QLatin1String("t")) {
    Refresh();
    return true;
  }
  return false;
}

void TfrmKeywords::EntryActivated(const TEntry& entry) {
  emit FindRequested(entry.Text);
}

QMimeData* TfrmKeywords::EntriesMimeData(const QList<TEntry>& entries) const {
  std::vector<int> ids;
  for (const TEntry& entry : entries) ids.push_back(entry.Key.toInt());
  auto* data = new QMimeData;
  // The ids of all dragged entries are encoded under the keyword-id type.
  data->setData(TSelectionMime::KeywordIds, TFotoIdsMime::Encode(ids));
  return data;
}
