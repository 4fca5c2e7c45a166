#pragma once
// The drop-down category chooser: a read-only field showing the chosen node,
// a button beside it, and a tree below them that is folded away until the
// field, the button or the frame is clicked. The album and album category
// dialogs fill it with the album categories; other users add their own nodes.

#include <QWidget>

class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TdmAlbum;

class TframeComboTree : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int treeHeight READ TreeHeight WRITE SetTreeHeight)
  Q_PROPERTY(int id READ Id WRITE SetId NOTIFY OnChange)
  Q_PROPERTY(int minLevel READ MinLevel WRITE SetMinLevel)
  Q_PROPERTY(int maxLevel READ MaxLevel WRITE SetMaxLevel)
  Q_PROPERTY(bool showRoot READ ShowRoot WRITE SetShowRoot)
 public:
  static inline const QString NoneText = QStringLiteral("[None]");
  static inline const QString RootText = QStringLiteral("Root category");
  static constexpr int CategoryIcon = 92;

  explicit TframeComboTree(QWidget* parent = nullptr);

  int TreeHeight() const { return fTreeHeight; }
  void SetTreeHeight(int height);
  // The chosen node's data; -1 when nothing is chosen, the node carries no
  // data or lies above minLevel.
  int Id() const;
  // Empties the field; for an id above 0 the first choosable node with that
  // data is chosen and shown (OnChange fires), otherwise the tree's
  // selection stays as it is.
  void SetId(int id);
  int MinLevel() const { return fMinLevel; }
  void SetMinLevel(int level) { fMinLevel = level; }
  // The deepest category level the category fill reads; -1 means 4.
  int MaxLevel() const { return fMaxLevel; }
  void SetMaxLevel(int level) { fMaxLevel = level; }
  bool ShowRoot() const { return fShowRoot; }
  void SetShowRoot(bool show) { fShowRoot = show; }
  // The category the fill leaves out, with everything below it (-1: none).
  int ExcludedId() const { return fExcludedId; }
  void SetExcludedId(int id) { fExcludedId = id; }

  // Filling by hand: a top-level node; a child with data under parent, or
  // without one under the last top-level node (the parent of the last node
  // when that is not top-level).
  QTreeWidgetItem* AddTopNode(const QString& text);
  QTreeWidgetItem* AddChildNode(const QString& text, int data, QTreeWidgetItem* parent = nullptr);
  // The album categories, by the level breaks of the category query. Raises
  // EDatabaseError.
  void FillCategories(TdmAlbum& albums);
  void Clear();

  bool IsDropped() const;
  // Drops the tree down (and focuses it), or folds it when it is down.
  void ToggleDropDown();
  // What a click on a node of the dropped tree does: a node at minLevel or
  // deeper is chosen, the tree folds and OnChange fires. False when refused.
  bool ChooseNode(QTreeWidgetItem* node);

  QString Text() const;
  QTreeWidget* Tree() const { return fTree; }
  QLineEdit* Field() const { return fField; }
  QToolButton* Button() const { return fButton; }
  // The level of a node (top-level nodes are at 0).
  static int Level(const QTreeWidgetItem* node);
  // The first node, in tree order, at minLevel or deeper whose data is id.
  QTreeWidgetItem* FindNode(int id) const;

 signals:
  void OnChange();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Fold();

  int fTreeHeight = 200;
  int fMinLevel = 0;
  int fMaxLevel = 1;
  bool fShowRoot = true;
  int fExcludedId = -1;
  QTreeWidgetItem* fChosen = nullptr;
  QLineEdit* fField = nullptr;
  QToolButton* fButton = nullptr;
  QTreeWidget* fTree = nullptr;
};
