#pragma once

#include <QStringList>
#include <string>
#include <string_view>

#include "vcl/components/classes.h"

namespace vcl {

// The name filters of a file dialog for a filter in the form
// "Description|*.a;*.b|Other|*.c": one "Description (*.a *.b)" per pair. A
// description that already ends with its patterns in brackets keeps its
// text.
QStringList NameFilters(std::string_view filter);

// The extension a dialog adds to a name typed without one, from a default
// extension such as "bmp", ".bmp" or "*.bmp": the text after the last dot,
// without wildcards.
QString DefaultSuffix(std::string_view defaultExt);

// A file dialog that remembers the name last chosen in it and proposes it the
// next time. Qt's own dialog is used rather than the desktop's, so that it
// looks and behaves the same everywhere.
class TFileDialog : public TComponent {
 public:
  // Shows the dialog modally; true when the user confirmed a name, which
  // FileName() then holds.
  bool Execute();

  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& fileName) { fileName_ = fileName; }
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }
  const std::string& Filter() const { return filter_; }
  void SetFilter(const std::string& filter) { filter_ = filter; }
  const std::string& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(const std::string& defaultExt) { defaultExt_ = defaultExt; }
  const std::string& InitialDir() const { return initialDir_; }
  void SetInitialDir(const std::string& initialDir) { initialDir_ = initialDir; }

  const PropertyTable<TComponent>& Properties() const override;

 protected:
  enum class Purpose { Open, Save };
  TFileDialog(TComponent* owner, Purpose purpose) : TComponent(owner), purpose_(purpose) {}

 private:
  Purpose purpose_;
  std::string fileName_;
  std::string title_;
  std::string filter_;
  std::string defaultExt_;
  std::string initialDir_;
};

// Chooses a file to read. A typed name of a file that does not exist is
// accepted as it is.
class TOpenDialog : public TFileDialog {
 public:
  explicit TOpenDialog(TComponent* owner) : TFileDialog(owner, Purpose::Open) {}
};

// Chooses a file to write. An existing file is chosen without a question.
class TSaveDialog : public TFileDialog {
 public:
  explicit TSaveDialog(TComponent* owner) : TFileDialog(owner, Purpose::Save) {}
};

}  // namespace vcl
