/*
 * Gives a dialog that shows, creates, edits and deletes one persistent object of a given class. A
 * subclass adds fields with AddField, each with closures that load the editor from the object,
 * store it back and give its text for checks. SetObject or Execute fills the fields and picks a
 * mode. SetMode swaps the toolbar, locks or unlocks editors and validates. Ok validates, stores
 * and saves. Cancel reloads or returns to the previous object, and Delete asks, remembering "to
 * all" answers across Execute calls so a multiple deletion asks once.
 */
#include "store/ui/frm_default_dlg.h"

#include "common/log.h"
#include "store/database_error.h"
#include "store/pers_obj.h"
#include "store/ui/error_mark.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The source name that prefixes this dialog's log entries.
const QString kWhere = QStringLiteral("TfrmDefaultDlg");

bool IsBlank(const QString& text) {
  return text.trimmed().isEmpty();
}

// Line edits and date edits stay readable (and copyable) when locked; the rest grey out.
void SetEditorReadOnly(QWidget* editor, bool readOnly) {
  // A date edit is a QAbstractSpinBox and so stays readable; combo boxes and check boxes are
  // disabled instead.
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setReadOnly(readOnly);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
    memo->setReadOnly(readOnly);
  } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor)) {
    spin->setReadOnly(readOnly);
  } else {
    editor->setEnabled(!readOnly);
  }
}

}  // namespace

TfrmDefaultDlg::TfrmDefaultDlg(QWidget* parent, const TPersClass& entityClass, const QString& entityName)
    : QDialog(parent), fClass(entityClass), fEntityName(entityName) {
  auto* layout = new QVBoxLayout(this);
  fToolBar = new QToolBar(this);
  fToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  fOk = fToolBar->addAction(QStringLiteral("OK"), this, [this] { Ok(); });
  fCancel = fToolBar->addAction(QStringLiteral("Cancel"), this, [this] { CancelEdit(); });
  fNew = fToolBar->addAction(QStringLiteral("&New"), this, [this] { NewObject(); });
  fEdit = fToolBar->addAction(QStringLiteral("&Edit"), this, [this] { EditObject(); });
  fDelete = fToolBar->addAction(QStringLiteral("&Delete"), this, [this] { DeleteObject(); });
  layout->addWidget(fToolBar);
  fForm = new QFormLayout;
  layout->addLayout(fForm);
  fBody = new QVBoxLayout;
  layout->addLayout(fBody);
  layout->addStretch();
  // Closing the box any other way, or pressing Cancel, reads as Cancel.
  fQuestion = [this](const QString& text) {
    QMessageBox box(
        QMessageBox::Question, windowTitle(), text,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::NoToAll | QMessageBox::YesToAll, this);
    switch (box.exec()) {
      case QMessageBox::Yes:
        return TAnswer::Yes;
      case QMessageBox::No:
        return TAnswer::No;
      case QMessageBox::NoToAll:
        return TAnswer::NoToAll;
      case QMessageBox::YesToAll:
        return TAnswer::YesToAll;
      default:
        return TAnswer::Cancel;
    }
  };
}

TfrmDefaultDlg::~TfrmDefaultDlg() = default;

QString TfrmDefaultDlg::ModePrefix(TMode mode) {
  switch (mode) {
    case TMode::New:
      return QStringLiteral("New ");
    case TMode::Modify:
      return QStringLiteral("Modify ");
    case TMode::Delete:
      return QStringLiteral("Delete ");
    case TMode::View:
      return QStringLiteral("View ");
    case TMode::ModifyLimited:
      // With the blank the other prefixes have, so the entity name does not run on.
      return QStringLiteral("Modify (limited) ");
  }
  // Reached only for a value outside the enumerators.
  return {};
}

QString TfrmDefaultDlg::CaptionFor(TMode mode) const {
  // With entity name "Photo", Modify gives "Modify Photo: " followed by the object's display text;
  // with no object the caption ends in ": ".
  return ModePrefix(mode) + fEntityName + QStringLiteral(": ") + (fObject ? fObject->DisplayText() : QString());
}

QString TfrmDefaultDlg::DeleteQuestion() const {
  return QStringLiteral("%1 %2 %3")
      .arg(fEntityName, fObject ? fObject->DisplayText() : QString(), QStringLiteral(" will be deleted"));
}

bool TfrmDefaultDlg::IsEditing() const {
  // View and Delete are the non-editing modes.
  return fMode == TMode::New || fMode == TMode::Modify || fMode == TMode::ModifyLimited;
}

// --- fields ----------------------------------------------------------------------------------------

TfrmDefaultDlg::TField& TfrmDefaultDlg::AddField(const QString& label, QWidget* editor, std::function<void()> load,
                                                 std::function<void()> store, std::function<QString()> text) {
  auto field = std::make_unique<TField>();
  field->Label = label;
  field->Editor = editor;
  // The message starts as the label, so a required field left blank shows its own label on the
  // mark.
  field->Message = label;
  field->Load = std::move(load);
  field->Store = std::move(store);
  field->Text = std::move(text);
  field->Mark = new TErrorMark(this);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(editor, 1);
  row->addWidget(field->Mark);
  // A row without a label spans the whole form width.
  if (label.isEmpty())
    fForm->addRow(row);
  else
    fForm->addRow(label, row);

  // The pointer stays valid while the dialog lives: the field is held by unique_ptr, so growing
  // fFields moves only the pointer.
  TField* f = field.get();
  auto changed = [this, f] { OnFieldChanged(f); };
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    connect(line, &QLineEdit::textChanged, this, changed);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
    connect(memo, &QPlainTextEdit::textChanged, this, changed);
  } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
    // An editable combo box reports typing through editTextChanged and list picks through
    // currentIndexChanged, so both are connected.
    connect(box, &QComboBox::currentIndexChanged, this, changed);
    connect(box, &QComboBox::editTextChanged, this, changed);
  } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
    connect(check, &QCheckBox::toggled, this, changed);
  } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
    connect(date, &QDateEdit::dateChanged, this, changed);
  }
  // Leaving a field validates too.
  editor->installEventFilter(this);
  fFields.push_back(std::move(field));
  return *f;
}

QLineEdit* TfrmDefaultDlg::NewLineEdit() {
  return new QLineEdit(this);
}

QPlainTextEdit* TfrmDefaultDlg::NewMemo() {
  auto* memo = new QPlainTextEdit(this);
  memo->setTabChangesFocus(true);
  // Tab moves focus instead of typing a tab, and the memo grows to at most five lines.
  memo->setMaximumHeight(fontMetrics().lineSpacing() * 5);
  return memo;
}

QCheckBox* TfrmDefaultDlg::NewCheckBox(const QString& text) {
  return new QCheckBox(text, this);
}

QDateEdit* TfrmDefaultDlg::NewDateEdit() {
  auto* edit = new QDateEdit(this);
  edit->setCalendarPopup(true);
  // The display follows the user's short locale format, unlike the fixed text form used in
  // settings.
  edit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
  return edit;
}

QComboBox* TfrmDefaultDlg::NewChoiceBox(const TChoices& choices) {
  auto* box = new QComboBox(this);
  for (const auto& [name, id] : choices) box->addItem(name, id);
  // No item is selected until SelectId picks one, so a required choice starts blank.
  box->setCurrentIndex(-1);
  return box;
}

QComboBox* TfrmDefaultDlg::NewTextChoiceBox(const QStringList& suggestions) {
  auto* box = new QComboBox(this);
  box->setEditable(true);
  // Typed text stays in the edit but is never added to the suggestions.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->addItems(suggestions);
  box->setCurrentIndex(-1);
  return box;
}

void TfrmDefaultDlg::SetDate(QDateEdit* edit, const QDateTime& date) {
  // A date edit cannot be blank: a missing date shows as today.
  edit->setDate(date.isValid() ? date.date() : QDate::currentDate());
  edit->setProperty("shownDate", edit->date());
}

void TfrmDefaultDlg::SelectId(QComboBox* box, int id) {
  // An id not in the list gives index -1, which clears the selection.
  box->setCurrentIndex(box->findData(id));
}

std::optional<int> TfrmDefaultDlg::SelectedId(const QComboBox* box) {
  const QVariant data = box->currentData();
  // Nothing is returned when there is no selection or the item carries no id.
  if (box->currentIndex() < 0 || !data.isValid()) return std::nullopt;
  return data.toInt();
}

void TfrmDefaultDlg::AddBrowseButton(TField& field, const QString& filter) {
  TField* f = &field;
  AddRowButton(field, QStringLiteral("..."), [this, f, filter] {
    auto* edit = qobject_cast<QLineEdit*>(f->Editor);
    if (!edit) return;
    // Blank text opens the dialog without a start folder; for a file, the dialog starts in the
    // folder of the current file.
    const QString start = edit->text().trimmed().isEmpty() ? QString() : edit->text();
    const QString chosen = f->Kind == TFieldKind::Folder
                               ? QFileDialog::getExistingDirectory(this, f->Label, start)
                               : QFileDialog::getOpenFileName(
                                     this, f->Label, start.isEmpty() ? QString() : QFileInfo(start).path(), filter);
    // A cancelled dialog returns an empty string and leaves the text untouched.
    if (!chosen.isEmpty()) edit->setText(chosen);
  });
}

QToolButton* TfrmDefaultDlg::AddRowButton(TField& field, const QString& text, std::function<void()> onClick) {
  auto* button = new QToolButton(this);
  button->setText(text);
  connect(button, &QToolButton::clicked, this, [onClick = std::move(onClick)] { onClick(); });
  // The button sits between the editor and the mark.
  for (int i = 0; i < fForm->rowCount(); ++i) {
    QLayoutItem* item = fForm->itemAt(i, QFormLayout::FieldRole);
    if (!item) item = fForm->itemAt(i, QFormLayout::SpanningRole);
    auto* row = item ? qobject_cast<QHBoxLayout*>(item->layout()) : nullptr;
    if (row && row->indexOf(field.Editor) >= 0) {
      row->insertWidget(row->indexOf(field.Mark), button);
      break;
    }
  }
  // If no row holds the editor, the button sits in no layout but is still enabled and disabled
  // with the field.
  field.Buttons.push_back(button);
  return button;
}

QAction* TfrmDefaultDlg::AddCommand(const QString& text, std::function<void()> onClick) {
  return fToolBar->addAction(text, this, [onClick = std::move(onClick)] { onClick(); });
}

const TfrmDefaultDlg::TField* TfrmDefaultDlg::FieldOf(const QWidget* editor) const {
  for (const auto& field : fFields)
    if (field->Editor == editor) return field.get();
  return nullptr;
}

// A check box added without a label is found by its own text; the first match wins.
QWidget* TfrmDefaultDlg::Editor(const QString& label) const {
  for (const auto& field : fFields) {
    if (field->Label == label) return field->Editor;
    if (auto* check = qobject_cast<QCheckBox*>(field->Editor); check && check->text() == label) return check;
  }
  return nullptr;
}

// --- object and mode -------------------------------------------------------------------------------

std::unique_ptr<TPersObj> TfrmDefaultDlg::CreateObject() {
  return fClass.CreateNew();
}

void TfrmDefaultDlg::SetObject(TPersObj* object, TMode mode) {
  // Cleared so that cancelling a new object closes the dialog instead of returning to an object
  // from an earlier run.
  fPrevious = nullptr;
  // Remembered so that a later Edit command opens the limited mode again.
  fLimited = mode == TMode::ModifyLimited;
  if (!object) {
    // Nothing to show but a new object: whatever the mode asked, this is new mode.
    fOwned.push_back(CreateObject());
    // The dialog owns the objects it creates in fOwned, for as long as it lives.
    object = fOwned.back().get();
    mode = TMode::New;
  }
  fObject = object;
  fAskOnShow = false;
  LoadFields();
  SetMode(mode);
}

int TfrmDefaultDlg::Execute(TPersObj* object, TMode mode) {
  SetObject(object, mode);
  // fRemembered survives between Execute calls. For example, YesToAll on the first of three
  // objects deletes the other two without a window.
  if (fMode == TMode::Delete) {
    // A remembered answer decides without a window.
    if (fRemembered) return DeleteObject() ? Accepted : Rejected;
    fAskOnShow = true;
  }
  return exec();
}

void TfrmDefaultDlg::SetMode(TMode mode) {
  fMode = mode;
  const bool editing = IsEditing();
  fOk->setVisible(editing);
  fCancel->setVisible(editing);
  fNew->setVisible(!editing);
  fEdit->setVisible(!editing);
  fDelete->setVisible(!editing);
  setWindowTitle(CaptionFor(mode));
  // Editability is applied before validation so OK's enabled state matches the new mode.
  ApplyEditable();
  Validate();
}

void TfrmDefaultDlg::ApplyEditable() {
  for (const auto& field : fFields) {
    // View and Delete lock every editor; limited modify locks only the fields marked
    // LockedWhenLimited.
    const bool editable =
        fMode == TMode::New || fMode == TMode::Modify || (fMode == TMode::ModifyLimited && !field->LockedWhenLimited);
    SetEditorReadOnly(field->Editor, !editable);
    for (QWidget* button : field->Buttons) button->setEnabled(editable);
  }
}

void TfrmDefaultDlg::LoadFields() {
  // While Load writes the editors, this flag stops change and focus-out handlers from validating
  // half-filled fields.
  fLoading = true;
  for (const auto& field : fFields)
    if (field->Load) field->Load();
  fLoading = false;
}

void TfrmDefaultDlg::StoreFields() {
  for (const auto& field : fFields) {
    // Fields that limited mode locked are not written back, so a stale editor value cannot
    // overwrite the object.
    const bool editable = !(fMode == TMode::ModifyLimited && field->LockedWhenLimited);
    if (editable && field->Store) field->Store();
  }
}

bool TfrmDefaultDlg::SaveObject() {
  return fObject->Save();
}

void TfrmDefaultDlg::ReloadObject() {
  try {
    // A failed reload is logged rather than raised, and ObjectReloaded still runs.
    fObject->Reload();
  } catch (const EDatabaseError& e) {
    Log(kWhere + QStringLiteral(".Cancel"), QStringLiteral("Error: ") + e.Message());
  }
  ObjectReloaded();
}

// --- commands --------------------------------------------------------------------------------------

bool TfrmDefaultDlg::Ok() {
  // The steps run in order (validate, store, save), so nothing reaches the object while a field
  // shows an error.
  if (!IsEditing() || !fObject) return false;
  if (!Validate()) return false;
  StoreFields();
  // A failed save was shown by the persistence layer; the edits stay for another try.
  if (!SaveObject()) return false;
  // Reported through Closed so the caller knows to refresh.
  fChanged = true;
  // After a save, Cancel no longer returns to the object shown before New.
  fPrevious = nullptr;
  SetMode(TMode::View);
  return true;
}

void TfrmDefaultDlg::CancelEdit() {
  if (!IsEditing()) return;
  // An unsaved new object cannot be reloaded. Without a previous object the dialog closes; after
  // the New command the previous object returns.
  if (fMode == TMode::New && fObject->IsNew()) {
    // Reading a row that was never written would show an empty object.
    if (!fPrevious) {
      done(Rejected);
      return;
    }
    fObject = fPrevious;
    fPrevious = nullptr;
    LoadFields();
    SetMode(TMode::View);
    return;
  }
  // Reloading from the database drops the edits, then the fields are refilled from the object.
  ReloadObject();
  LoadFields();
  SetMode(TMode::View);
}

void TfrmDefaultDlg::NewObject() {
  if (IsEditing()) return;
  TPersObj* previous = fObject;
  fOwned.push_back(CreateObject());
  fObject = fOwned.back().get();
  // Kept so that Cancel can go back to it.
  fPrevious = previous;
  LoadFields();
  SetMode(TMode::New);
}

void TfrmDefaultDlg::EditObject() {
  if (IsEditing() || !fObject) return;
  SetMode(fLimited ? TMode::ModifyLimited : TMode::Modify);
}

TfrmDefaultDlg::TAnswer TfrmDefaultDlg::Ask(const QString& text) {
  // Without a question function every delete reads as Cancel.
  return fQuestion ? fQuestion(text) : TAnswer::Cancel;
}

bool TfrmDefaultDlg::DeleteObject() {
  fAskOnShow = false;
  if (!fObject || IsEditing()) return false;
  const TAnswer answer = fRemembered ? *fRemembered : Ask(DeleteQuestion());
  // The "to all" answers and Cancel hold for the rest of a multiple deletion; Yes and No
  // were meant for this object only.
  if (answer == TAnswer::YesToAll || answer == TAnswer::NoToAll || answer == TAnswer::Cancel)
    fRemembered = answer;
  else
    fRemembered.reset();
  // No, NoToAll and Cancel all close the dialog as rejected without touching the object.
  if (answer != TAnswer::Yes && answer != TAnswer::YesToAll) {
    done(Rejected);
    return false;
  }
  // The object is only marked; the save performs the deletion.
  fObject->MarkDeleted();
  if (!SaveObject()) {
    // The row is still there (the failure was shown): the object must not read as deleted.
    fObject->Undelete();
    Log(kWhere + QStringLiteral(".Delete"), QStringLiteral("Error: ") + DeleteQuestion().simplified());
    done(Rejected);
    return false;
  }
  fChanged = true;
  done(Accepted);
  return true;
}

void TfrmDefaultDlg::done(int result) {
  QDialog::done(result);
  // QDialog's accept and reject also end here, so Closed is emitted on every way out, with whether
  // anything was saved.
  emit Closed(result, fChanged);
}

// --- validation ------------------------------------------------------------------------------------

QString TfrmDefaultDlg::FieldMessage(const TField& field) const {
  // The checks run in order: a required blank gives the field's message, then non-blank File and
  // Folder text must exist on disk, then the field's own Check. For example, a File field named
  // "Photo" pointing at a missing file gives "Photo not found".
  const QString text = field.Text ? field.Text() : QString();
  if (field.IsRequired && IsBlank(text)) return field.Message;
  if (!IsBlank(text)) {
    const QFileInfo info(text.trimmed());
    if (field.Kind == TFieldKind::File && !info.isFile()) return QStringLiteral("%1 not found").arg(field.Label);
    if (field.Kind == TFieldKind::Folder && !info.isDir()) return QStringLiteral("%1 not found").arg(field.Label);
  }
  return field.Check ? field.Check() : QString();
}

bool TfrmDefaultDlg::Validate() {
  // Every field's mark is updated, with no stop at the first failure, and OK is enabled only when
  // all fields pass.
  bool ok = true;
  for (const auto& field : fFields) {
    const QString message = FieldMessage(*field);
    field->Mark->SetError(message);
    if (!message.isEmpty()) ok = false;
  }
  fOk->setEnabled(ok);
  return ok;
}

QString TfrmDefaultDlg::FieldError(const QWidget* editor) const {
  const TField* field = FieldOf(editor);
  // Gives the message the last Validate put on the mark; an editor that is not a field gives
  // empty.
  return field ? field->Mark->Error() : QString();
}

void TfrmDefaultDlg::OnFieldChanged(TField* field) {
  if (fLoading) return;
  // The subclass hook runs before validation, so changes it makes to other fields are checked in
  // the same pass.
  FieldChanged(*field);
  Validate();
}

// --- events ----------------------------------------------------------------------------------------

void TfrmDefaultDlg::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter saves while editing and otherwise starts editing; accepting the key keeps QDialog
      // from also pressing a default button.
      if (IsEditing())
        Ok();
      else
        EditObject();
      event->accept();
      return;
    case Qt::Key_Escape:
      if (IsEditing())
        CancelEdit();
      else
        reject();
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void TfrmDefaultDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Validate();
  if (fAskOnShow)
    QTimer::singleShot(0, this, [this] {
      if (fAskOnShow) DeleteObject();
    });
}

bool TfrmDefaultDlg::eventFilter(QObject* watched, QEvent* event) {
  // The event is passed on unchanged; focus loss only triggers validation.
  if (event->type() == QEvent::FocusOut && !fLoading) Validate();
  return QDialog::eventFilter(watched, event);
}
