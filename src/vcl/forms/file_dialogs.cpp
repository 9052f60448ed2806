#include "vcl/forms/file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

#include "vcl/components/property_table.h"
#include "vcl/forms/application.h"

namespace vcl {

namespace {

QString FromLocal(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QStringList NameFilters(std::string_view filter) {
  QStringList filters;
  const QStringList parts = FromLocal(filter).split(QLatin1Char('|'));
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    const QString bracketed = QLatin1Char('(') + patterns + QLatin1Char(')');
    filters.push_back(description.endsWith(bracketed) ? description
                                                      : description + QLatin1Char(' ') + bracketed);
  }
  return filters;
}

QString DefaultSuffix(std::string_view defaultExt) {
  QString suffix = FromLocal(defaultExt);
  suffix = suffix.mid(suffix.lastIndexOf(QLatin1Char('.')) + 1);
  suffix.remove(QLatin1Char('*'));
  suffix.remove(QLatin1Char('?'));
  return suffix;
}

const ComponentProperties& TFileDialog::Properties() const {
  static const ComponentProperties table{
      {"Title", Setter(&TFileDialog::SetTitle)},
      {"Filter", Setter(&TFileDialog::SetFilter)},
      {"DefaultExt", Setter(&TFileDialog::SetDefaultExt)},
      {"InitialDir", Setter(&TFileDialog::SetInitialDir)},
      {"FileName", Setter(&TFileDialog::SetFileName)},
  };
  return table;
}

bool TFileDialog::Execute() {
  const bool open = purpose_ == Purpose::Open;
  QFileDialog dialog(DialogParent());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setWindowTitle(title_.empty() ? QFileDialog::tr(open ? "Open" : "Save As")
                                       : FromLocal(title_));
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // Any name is accepted: a missing file in the open dialog is the caller's
  // to report, and a file to be saved over is replaced without a question.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  const QStringList filters = NameFilters(filter_);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(DefaultSuffix(defaultExt_));
  if (!fileName_.empty()) {
    dialog.selectFile(QFile::decodeName(fileName_.c_str()));
  } else if (!initialDir_.empty()) {
    dialog.setDirectory(QDir(QFile::decodeName(initialDir_.c_str())).absolutePath());
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  fileName_ = QFile::encodeName(chosen.front()).toStdString();
  return true;
}

}  // namespace vcl
