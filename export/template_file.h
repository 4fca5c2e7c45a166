#pragma once
// The user's page templates a web album can be poured into: a plain template marks its regions
// "{name}"; a ".DWT" template marks them with editable-region comments
//   <!-- TemplateBeginEditable name="content" --> ... <!-- TemplateEndEditable -->
// which the filled page keeps as instance markers, so an editor that knows the template can update
// the page later.

#include <QString>

struct TTemplateRegions {
  QString Content;  // region names; "[None]" leaves a region alone (not for the content)
  QString Title;
  QString Date;
};

struct TTemplateValues {
  QString Content;  // markup, put in as it is
  QString Title;    // text
  QString Date;
};

class TTemplateFile {
 public:
  virtual ~TTemplateFile() = default;
  // The ".DWT" kind for a file of that extension (any letter case), else the plain one.
  static TTemplateFile& For(const QString& templateFile);

  // templateText with title, content and date filled, in that order, each into the first region of
  // its name (letter case ignored). templateFile names the template in the instance markers.
  virtual QString Fill(const QString& templateText, const QString& templateFile, const TTemplateRegions& regions,
                       const TTemplateValues& values) const;

 protected:
  // text with the first region called name replaced by value; unchanged when there is none.
  virtual QString FillRegion(const QString& text, const QString& name, const QString& value) const;
  virtual QString Finish(const QString& text, const QString& templateFile) const { return text; }
};

class TDwTemplateFile : public TTemplateFile {
 protected:
  QString FillRegion(const QString& text, const QString& name, const QString& value) const override;
  QString Finish(const QString& text, const QString& templateFile) const override;
};
