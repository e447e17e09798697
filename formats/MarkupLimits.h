// MarkupLimits: shared bounds and helpers of the XML-based book readers.
#pragma once

#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

namespace zl {

// Deeper element nesting than this is taken as hostile input.
constexpr int kMaxMarkupDepth = 512;
// Characters that internal entities may expand to in one document.
constexpr int kMaxEntityExpansion = 64 * 1024;

// A link's text that is only a note mark: "1", "[12]", "(3)", "*", "**", "{4}".
bool isNoteMark(QStringView text);

// The reason for an XML error of `reader`, in Russian, naming the line.
QString xmlErrorText(const QXmlStreamReader& reader);

} // namespace zl
