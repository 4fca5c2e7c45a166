#pragma once
// The archive's location names: a sorted list without duplicates (letter case
// ignored), mirrored in table LOCATION (locationoms). Loaded when an archive
// opens; owned by the photo data module.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TdmMain;

class TLocations {
 public:
  // The answers of the rename questions; the buttons offered are passed along with each question.
  enum class TAnswer { Yes, No, Cancel, NoToAll, YesToAll };
  using TQuestion = std::function<TAnswer(const QString& question, const QList<TAnswer>& buttons)>;

  static inline const QString SeriesQuestion = QStringLiteral("Update locations in series too?");
  static inline const QString PhotosQuestion = QStringLiteral("Update locations in photos too?");

  explicit TLocations(TdmMain& main);

  // Reads the list from LOCATION. Raises EDatabaseError.
  void Load();
  QStringList Names() const { return fNames; }
  int Count() const { return int(fNames.size()); }
  // Position of the name, letter case ignored; -1 when absent.
  int IndexOf(const QString& name) const;
  bool Contains(const QString& name) const { return IndexOf(name) >= 0; }

  // Registers a name (trimmed, cut to the column); a name new to the list is inserted into
  // LOCATION. Answers the name as listed (the existing spelling when known); empty for blank.
  QString Add(const QString& name);
  // Takes the name out of the list and out of LOCATION; photos and series keep their text.
  void Delete(const QString& name);
  // Renames in the list and in LOCATION, then asks whether series and photos follow: the series
  // question offers Yes, No, Cancel, No to all and Yes to all; Yes and No go on to the photo
  // question (Yes, No); Yes to all updates both without asking; No to all and Cancel stop. All
  // answers are collected first, then every change runs in one transaction. An empty question
  // function answers No to all. False when the archive refused (nothing changed then).
  bool Rename(const QString& oldName, const QString& newName, const TQuestion& ask);

 private:
  QString Fit(const QString& name) const;
  void Insert(const QString& name);

  TdmMain& fMain;
  QStringList fNames;
};
