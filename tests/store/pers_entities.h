#pragma once
// Small entities over real archive tables for the framework's tests: a
// keyword (KEYWORDS), a category that owns its series (CATEGORIE, REPORTAGE
// through the column "categorie") and a photo linked to keywords (FOTO,
// KW_ASSOC).

#include "store/po_association.h"
#include "store/po_collection.h"

class TTestKeyword : public TPersObj {
  QUILL_PERSISTENT(TTestKeyword, "keywords", "keywordid")
 public:
  QString Keyword() const { return fKeyword; }
  void SetKeyword(const QString& keyword) { SetField(fKeyword, keyword); }
  QString DisplayText() const override { return fKeyword; }
  void LoadFromRow(const TRowData& row) override;
  void SaveToRow(TRowData& row) override;

 private:
  QString fKeyword;
};

class TTestSeries : public TPersObj {
  QUILL_PERSISTENT(TTestSeries, "reportage", "reportageId")
 public:
  int Category() const { return fCategory; }
  void SetCategory(int category) { SetField(fCategory, category); }
  QString Description() const { return fDescription; }
  void SetDescription(const QString& description) { SetField(fDescription, description); }
  QString DisplayText() const override { return fDescription; }
  void LoadFromRow(const TRowData& row) override;
  void SaveToRow(TRowData& row) override;

 private:
  int fCategory = 0;
  QString fDescription;
};

class TTestCategory : public TPersObj {
  QUILL_PERSISTENT(TTestCategory, "categorie", "categorieid")
 public:
  TPOCollectionOf<TTestSeries> Series{this, QStringLiteral("categorie")};

  QString Name() const { return fName; }
  void SetName(const QString& name) { SetField(fName, name); }
  QString DisplayText() const override { return fName; }
  void FillTreeNode(TTreeNode& node) override { Series.FillTree(node); }
  void LoadFromRow(const TRowData& row) override;
  void SaveToRow(TRowData& row) override;
  // The category row and its series, all or nothing.
  bool Save() override;
  // The series of all categories in one query.
  static void LoadChildrenBulk(std::span<TPersObj* const> items);

 protected:
  void LoadChildren() override { Series.Load(); }

 private:
  QString fName;
};

class TTestPhoto : public TPersObj {
  QUILL_PERSISTENT(TTestPhoto, "foto", "fotoid")
 public:
  // The keyword list the photos link to; set before making photos.
  static inline TPOCollection* GlobalKeywords = nullptr;

  TPOAssociation Keywords{*GlobalKeywords, this, QStringLiteral("KW_ASSOC")};

  QString Description() const { return fDescription; }
  void SetDescription(const QString& description) { SetField(fDescription, description); }
  void LoadFromRow(const TRowData& row) override;
  void SaveToRow(TRowData& row) override;
  bool Save() override;

 private:
  QString fDescription;
};
