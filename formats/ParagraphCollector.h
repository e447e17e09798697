// ParagraphCollector: gathers the text of marked-up documents into plain paragraphs.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace zl {

// Text pieces go in as the markup yields them; runs of spaces, tabs and line breaks become one
// space, soft hyphens go, and a paragraph that holds nothing but spaces is not kept.
class ParagraphCollector {
public:
    void addText(QStringView text);
    // Ends the current paragraph (a block element started or ended, or a line break).
    void breakParagraph();
    // Ends the current paragraph and appends what another collector took, as it is.
    void addParagraphs(QStringList paragraphs);
    // The paragraphs so far, the current one ended; the collector starts empty again.
    QStringList take();
    qsizetype size() const { return paragraphs_.size(); }
    // Characters taken in so far, spaces folded.
    qsizetype chars() const { return chars_; }

private:
    QStringList paragraphs_;
    QString current_;
    bool pendingSpace_ = false;
    qsizetype chars_ = 0;
};

} // namespace zl
