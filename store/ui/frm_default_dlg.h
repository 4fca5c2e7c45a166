#pragma once
// The common entity dialog: shows and edits one persistent object in one of
// the modes new, modify, delete, view and modify (limited).
//
// A subclass declares its fields once, in its constructor, and says how each
// travels between object and editor; loading, storing, read-only switching
// and validation then come from here:
//
//   TfrmCategorie::TfrmCategorie(QWidget* parent, TCategorie* object, TMode mode)
//       : TfrmDefaultDlg(parent, TCategorie::StaticClass(), QStringLiteral("Category")) {
//     AddText<TCategorie>(QStringLiteral("Name"), &TCategorie::Name, &TCategorie::SetName)
//         .Required(QStringLiteral("Category name"));
//     SetObject(object, mode);
//   }
//
// Objects the dialog creates itself (&New, or new mode without an object) are
// owned by the dialog and live as long as it does; an object passed in stays
// its caller's.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QBoxLayout;
class QFormLayout;
class QToolBar;
class QToolButton;
class TErrorMark;
class TPersObj;
struct TPersClass;

class TfrmDefaultDlg : public QDialog {
  Q_OBJECT
 public:
  enum class TMode { New, Modify, Delete, View, ModifyLimited };
  // The answers of the delete question.
  enum class TAnswer { Yes, No, Cancel, NoToAll, YesToAll };
  using TQuestion = std::function<TAnswer(const QString& text)>;
  enum class TFieldKind { Plain, File, Folder };
  // Names with ids, as the lookups of the data modules answer them.
  using TChoices = QList<QPair<QString, int>>;

  // One field: its editor and how it is checked and carried.
  struct TField {
    QString Label;
    QWidget* Editor = nullptr;
    TFieldKind Kind = TFieldKind::Plain;
    bool IsRequired = false;
    QString Message;  // shown while a required field is blank
    bool LockedWhenLimited = false;
    std::function<void()> Load;      // object -> editor
    std::function<void()> Store;     // editor -> object
    std::function<QString()> Text;   // what validation looks at
    std::function<QString()> Check;  // the dialog's own check: empty when fine
    TErrorMark* Mark = nullptr;
    std::vector<QWidget*> Buttons;  // browse and row commands, editable with the field

    TField& Required(const QString& message) {
      IsRequired = true;
      Message = message;
      return *this;
    }
    TField& Checked(std::function<QString()> check) {
      Check = std::move(check);
      return *this;
    }
    // Read-only in modify (limited) mode.
    TField& Limited() {
      LockedWhenLimited = true;
      return *this;
    }
  };

  TfrmDefaultDlg(QWidget* parent, const TPersClass& entityClass, const QString& entityName);
  ~TfrmDefaultDlg() override;

  // Shows the object in a mode without running the dialog: fields loaded, toolbar,
  // caption and marks set. nullptr in new mode creates a new object.
  void SetObject(TPersObj* object, TMode mode);
  // Modal run. In delete mode the question comes first (or the answer remembered from
  // an earlier deletion through this dialog, and then no window shows at all).
  int Execute(TPersObj* object, TMode mode);

  TPersObj* Object() const { return fObject; }
  TMode Mode() const { return fMode; }
  QString EntityName() const { return fEntityName; }
  // Something was saved or deleted through this dialog.
  bool Changed() const { return fChanged; }
  bool IsEditing() const;

  // "New ", "Modify ", "Delete ", "View ", "Modify (limited) ".
  static QString ModePrefix(TMode mode);
  // Prefix, entity name, ": " and the object's display text.
  QString CaptionFor(TMode mode) const;
  // The delete question for the current object.
  QString DeleteQuestion() const;

  // The toolbar commands.
  // Stores the fields, saves and switches to view mode; false (staying in the edit
  // mode) when a field fails or the save failed.
  bool Ok();
  // Drops the edits: the object is read again and shown in view mode. A new object
  // that was never saved is dropped: back to the object shown before, or the dialog
  // closes with Cancel when there was none.
  void CancelEdit();
  void NewObject();
  void EditObject();
  // Asks (or follows the remembered answer); Yes deletes and closes with OK, anything
  // else closes with Cancel. True when the object was deleted.
  bool DeleteObject();

  // Marks every field; true when none fails. OK is enabled only then.
  bool Validate();
  // The message of a failing field (by its editor); empty when it is fine.
  QString FieldError(const QWidget* editor) const;
  const TField* FieldOf(const QWidget* editor) const;
  // The editor of the field with this label (a check box: its text); nullptr when none.
  QWidget* Editor(const QString& label) const;

  // The delete question goes through here; the default asks with a message box.
  void SetQuestion(TQuestion question) { fQuestion = std::move(question); }
  // The remembered answer of earlier deletions, if any.
  std::optional<TAnswer> RememberedAnswer() const { return fRemembered; }

  QAction* OkAction() const { return fOk; }
  QAction* CancelAction() const { return fCancel; }
  QAction* NewAction() const { return fNew; }
  QAction* EditAction() const { return fEdit; }
  QAction* DeleteAction() const { return fDelete; }

 signals:
  // The dialog closed; a browse window that opened it refreshes on this.
  void Closed(int result, bool changed);

 protected:
  // --- declaring fields ------------------------------------------------------------------------
  // Any editor; the text function is what validation looks at.
  TField& AddField(const QString& label, QWidget* editor, std::function<void()> load, std::function<void()> store,
                   std::function<QString()> text = {});

  template <class T>
  TField& AddText(const QString& label, QString (T::*get)() const, void (T::*set)(const QString&)) {
    return AddTextEditor<T>(label, NewLineEdit(), get, set);
  }
  template <class T>
  TField& AddMemo(const QString& label, QString (T::*get)() const, void (T::*set)(const QString&)) {
    QPlainTextEdit* edit = NewMemo();
    return AddField(
        label, edit, [this, edit, get] { edit->setPlainText((As<T>()->*get)()); },
        [this, edit, get, set] { SetIfChanged<T>(get, set, edit->toPlainText()); },
        [edit] { return edit->toPlainText(); });
  }
  // A file name with a browse button; fails when not blank and no such file exists.
  template <class T>
  TField& AddFile(const QString& label, QString (T::*get)() const, void (T::*set)(const QString&),
                  const QString& filter = {}) {
    TField& field = AddTextEditor<T>(label, NewLineEdit(), get, set);
    field.Kind = TFieldKind::File;
    AddBrowseButton(field, filter);
    return field;
  }
  // A folder with a browse button; fails when not blank and no such folder exists.
  template <class T>
  TField& AddFolder(const QString& label, QString (T::*get)() const, void (T::*set)(const QString&)) {
    TField& field = AddTextEditor<T>(label, NewLineEdit(), get, set);
    field.Kind = TFieldKind::Folder;
    AddBrowseButton(field, {});
    return field;
  }
  template <class T>
  TField& AddCheck(const QString& label, bool (T::*get)() const, void (T::*set)(bool)) {
    QCheckBox* box = NewCheckBox(label);
    return AddField(
        {}, box, [this, box, get] { box->setChecked((As<T>()->*get)()); },
        [this, box, get, set] { SetIfChanged<T>(get, set, box->isChecked()); });
  }
  template <class T>
  TField& AddDate(const QString& label, QDateTime (T::*get)() const, void (T::*set)(const QDateTime&)) {
    QDateEdit* edit = NewDateEdit();
    return AddField(
        label, edit, [this, edit, get] { SetDate(edit, (As<T>()->*get)()); },
        [this, edit, get, set] {
          // Only the date is edited: the time of day the object holds stays. An object without a
          // date keeps none unless the user picked one.
          const QDateTime old = (As<T>()->*get)();
          if (!old.isValid() && edit->date() == edit->property("shownDate").toDate()) return;
          const QDateTime value(edit->date(), old.isValid() ? old.time() : QTime(0, 0));
          if (!old.isValid() || old.date() != value.date()) (As<T>()->*set)(value);
        });
  }
  // A drop-down list of names with ids; the object holds the id. An id that is not
  // listed shows as no choice, and no choice stores nothing.
  template <class T>
  TField& AddChoice(const QString& label, const TChoices& choices, int (T::*get)() const, void (T::*set)(int)) {
    QComboBox* box = NewChoiceBox(choices);
    return AddField(
        label, box, [this, box, get] { SelectId(box, (As<T>()->*get)()); },
        [this, box, get, set] {
          if (const std::optional<int> id = SelectedId(box)) SetIfChanged<T>(get, set, *id);
        },
        [box] { return SelectedId(box) ? QStringLiteral("x") : QString(); });
  }
  // Free text with suggestions (an editable drop-down list).
  template <class T>
  TField& AddTextChoice(const QString& label, const QStringList& suggestions, QString (T::*get)() const,
                        void (T::*set)(const QString&)) {
    QComboBox* box = NewTextChoiceBox(suggestions);
    return AddField(
        label, box, [this, box, get] { box->setCurrentText((As<T>()->*get)()); },
        [this, box, get, set] { SetIfChanged<T>(get, set, box->currentText()); }, [box] { return box->currentText(); });
  }
  // A command button beside a field ("New category"); editable with the field.
  QToolButton* AddRowButton(TField& field, const QString& text, std::function<void()> onClick);
  // A command in the toolbar ("Docs").
  QAction* AddCommand(const QString& text, std::function<void()> onClick);

  // --- hooks -----------------------------------------------------------------------------------
  // &New and new mode without an object: a fresh object of the class. Subclasses fill defaults.
  virtual std::unique_ptr<TPersObj> CreateObject();
  virtual void LoadFields();
  virtual void StoreFields();
  // The object's own Save (with its cascades).
  virtual bool SaveObject();
  // After Cancel read the object again: drop what the object holds besides its row.
  virtual void ObjectReloaded() {}
  // A field changed: subclasses follow one field with another (a new batch's number).
  virtual void FieldChanged(TField& field) {}

  template <class T>
  T* As() const {
    return static_cast<T*>(fObject);
  }
  QFormLayout* Form() const { return fForm; }
  // Where subclasses put what goes below the fields (a preview, a list).
  QBoxLayout* Body() const { return fBody; }

  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Editors made with the dialog's look and signals.
  QLineEdit* NewLineEdit();
  QPlainTextEdit* NewMemo();
  QCheckBox* NewCheckBox(const QString& text);
  QDateEdit* NewDateEdit();
  QComboBox* NewChoiceBox(const TChoices& choices);
  QComboBox* NewTextChoiceBox(const QStringList& suggestions);

 public:
  void done(int result) override;

 private:
  template <class T, class V, class W>
  void SetIfChanged(V (T::*get)() const, void (T::*set)(W), const V& value) {
    if ((As<T>()->*get)() != value) (As<T>()->*set)(value);
  }
  template <class T>
  TField& AddTextEditor(const QString& label, QLineEdit* edit, QString (T::*get)() const,
                        void (T::*set)(const QString&)) {
    return AddField(
        label, edit, [this, edit, get] { edit->setText((As<T>()->*get)()); },
        [this, edit, get, set] { SetIfChanged<T>(get, set, edit->text()); }, [edit] { return edit->text(); });
  }

  static void SetDate(QDateEdit* edit, const QDateTime& date);
  static void SelectId(QComboBox* box, int id);
  static std::optional<int> SelectedId(const QComboBox* box);
  void AddBrowseButton(TField& field, const QString& filter);

  void SetMode(TMode mode);
  void ApplyEditable();
  void ReloadObject();
  QString FieldMessage(const TField& field) const;
  TAnswer Ask(const QString& text);
  void OnFieldChanged(TField* field);

  const TPersClass& fClass;
  QString fEntityName;
  TPersObj* fObject = nullptr;
  TPersObj* fPrevious = nullptr;  // shown before &New, back on Cancel
  std::vector<std::unique_ptr<TPersObj>> fOwned;
  TMode fMode = TMode::View;
  bool fLimited = false;  // opened in modify (limited): &Edit stays limited
  bool fChanged = false;
  bool fAskOnShow = false;
  bool fLoading = false;
  std::optional<TAnswer> fRemembered;
  TQuestion fQuestion;
  std::vector<std::unique_ptr<TField>> fFields;

  QToolBar* fToolBar = nullptr;
  QAction *fOk = nullptr, *fCancel = nullptr, *fNew = nullptr, *fEdit = nullptr, *fDelete = nullptr;
  QFormLayout* fForm = nullptr;
  QBoxLayout* fBody = nullptr;
};
