/*
 * Presents a text browser with a given object name to screen readers as a document whose children
 * are its links. A factory answers Qt's request with a document object, which reads text, caret
 * and selection from the browser at each call. It makes one link object for each range that
 * links_of finds, and keeps them by id until the document changes or the object goes. Links and
 * text use the same document positions, so a screen point turned into an offset also finds its
 * link.
 */
#include "qt/help_document_accessible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QDesktopServices>
#include <QPointer>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <algorithm>
#include <optional>
#include <vector>

namespace vorlith {

namespace {

// Where the anchor named `name` stands in `document`.
std::optional<int> anchor_position(const QTextDocument& document, const QString& name) {
    // The first fragment in document order that carries the name wins; its start is the answer.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().anchorNames().contains(name))
                return fragment.fragment().position();
    return std::nullopt;
}

// follow: what a click on the link `href` does in `browser`: a link into the document scrolls there
// and puts the caret there, so that a screen reader reads on from it; another opens in the
// system's viewer, as the browser opens external links.
void follow(QTextBrowser& browser, const QString& href) {
    const QUrl target = browser.source().resolved(QUrl(href));
    // The addresses are compared without their fragments, so a link that differs from the current
    // page only after the # counts as internal.
    if (target.adjusted(QUrl::RemoveFragment) != browser.source().adjusted(QUrl::RemoveFragment)) {
        QDesktopServices::openUrl(target);
        return;
    }
    browser.setSource(target);
    // When no text carries the anchor's name, the caret stays where it is.
    if (const auto position = anchor_position(*browser.document(), target.fragment())) {
        QTextCursor caret(browser.document());
        caret.setPosition(*position);
        browser.setTextCursor(caret);
        // Setting the caret may scroll the view by itself, so the scroll to the anchor comes last.
        browser.scrollToAnchor(target.fragment());
    }
}

// The on-screen place of the document's text from `start` to `end`, as far as one line shows it.
QRect place_of(const QTextBrowser& browser, int start, int end) {
    QTextCursor from(browser.document());
    from.setPosition(start);
    QTextCursor to(browser.document());
    to.setPosition(end);
    // The rectangle spans the caret places before and after the text. They are in viewport
    // coordinates; only the corner is mapped to the screen, which leaves the size as it is.
    QRect place = browser.cursorRect(from).united(browser.cursorRect(to));
    place.moveTopLeft(browser.viewport()->mapToGlobal(place.topLeft()));
    return place;
}

// A link of the document, as a screen reader has it.
class HelpLinkAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    HelpLinkAccessible(QTextBrowser& browser, HelpLink link) : browser_(&browser), link_(std::move(link)) {}

    // The guarded pointer turns null when the browser is destroyed, which makes this object
    // invalid even while it is still registered.
    bool isValid() const override { return browser_; }
    // A link has no QObject of its own, so the document object has to register it and delete it by
    // id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return browser_->window()->windowHandle(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(browser_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Name)
            return link_.text;
        return which == QAccessible::Value ? link_.href : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return place_of(*browser_, link_.start, link_.end); }
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.linked = true;
        state.focusable = true;
        const QTextCursor caret = browser_->textCursor();
        // A link counts as focused when the selection covers exactly its range, which is how the
        // browser marks a link reached by Tab. For a link from 10 to 14, a selection from 10 to 13
        // does not count.
        state.focused =
            browser_->hasFocus() && caret.selectionStart() == link_.start && caret.selectionEnd() == link_.end;
        state.invisible = !browser_->isVisible();
        return state;
    }
    // The cast matters: with two base classes the action part has its own address, and the caller
    // takes the untyped pointer for exactly that part.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction())
            follow(*browser_, link_.href);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int start() const { return link_.start; }
    int end() const { return link_.end; }

private:
    QPointer<QTextBrowser> browser_;
    HelpLink link_;
};

// The document view: a document named by its title, its text, and its links as its children.
class HelpDocumentAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit HelpDocumentAccessible(QTextBrowser* browser) : QAccessibleWidget(browser, QAccessible::Document) {}
    // The registered link objects belong to QAccessible's cache and would outlive this object if
    // they were not deleted here.
    ~HelpDocumentAccessible() override { forget_links(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text which) const override {
        if (which != QAccessible::Name)
            return QAccessibleWidget::text(which);
        // A page without a title is named by the caption of the window it stands in.
        const QString title = browser()->documentTitle();
        return title.isEmpty() ? browser()->window()->windowTitle() : title;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.focusable = true;
        return state;
    }

    // The links stand for the document's content; the scroll bars and the viewport are left out.
    int childCount() const override { return static_cast<int>(links().size()); }
    // The ids come from links(), which may rebuild the list first, so an index holds only as long
    // as the document stays unchanged.
    QAccessibleInterface* child(int index) const override {
        const auto& all = links();
        return index >= 0 && index < static_cast<int>(all.size()) ? QAccessible::accessibleInterface(all[index])
                                                                  : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto& all = links();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (QAccessible::accessibleInterface(all[i]) == child)
                return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const int offset = offsetAtPoint({x, y});
        for (QAccessible::Id id : links()) {
            auto* link = static_cast<HelpLinkAccessible*>(QAccessible::accessibleInterface(id));
            // The range is half-open: a link from 10 to 14 takes offsets 10 to 13, so of two
            // adjoining links only one matches.
            if (offset >= link->start() && offset < link->end())
                return link;
        }
        return nullptr;
    }

    // Text: the document's plain text, whose positions are the document's own.
    void selection(int index, int* start, int* end) const override {
        const QTextCursor caret = browser()->textCursor();
        *start = *end = 0;
        // The browser has one selection at most, so an index other than 0 reports an empty range
        // at 0.
        if (index == 0 && caret.hasSelection()) {
            *start = caret.selectionStart();
            *end = caret.selectionEnd();
        }
    }
    int selectionCount() const override { return browser()->textCursor().hasSelection() ? 1 : 0; }
    // With room for a single selection, adding one replaces the one before.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override {
        QTextCursor caret = browser()->textCursor();
        caret.clearSelection();
        browser()->setTextCursor(caret);
    }
    // The anchor goes to the start and the caret to the end. Both are clamped first, because a
    // cursor does not move to a position outside the document.
    void setSelection(int, int start, int end) override {
        QTextCursor caret(browser()->document());
        caret.setPosition(bounded(start));
        caret.setPosition(bounded(end), QTextCursor::KeepAnchor);
        browser()->setTextCursor(caret);
    }
    int cursorPosition() const override { return browser()->textCursor().position(); }
    // An empty range places the caret and drops any selection.
    void setCursorPosition(int position) override { setSelection(0, position, position); }
    QString text(int start, int end) const override {
        return browser()->document()->toPlainText().mid(start, end - start);
    }
    // Qt counts the paragraph separator that closes every document, so an empty document has a
    // count of 1 and gives 0 here.
    int characterCount() const override { return browser()->document()->characterCount() - 1; }
    QRect characterRect(int offset) const override {
        const QRect place = place_of(*browser(), bounded(offset), bounded(offset + 1));
        // A width of 1 or less means that both carets stand in the same column, as on an empty
        // line followed by another. The union would then be two lines high, so the caret's own
        // place is given instead.
        return place.width() > 1 ? place : place_of(*browser(), bounded(offset), bounded(offset));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return browser()->cursorForPosition(browser()->viewport()->mapFromGlobal(point)).position();
    }
    // Only the start is used: the caret moves there, which ends any selection, and the view
    // follows it.
    void scrollToSubstring(int start, int) override {
        QTextCursor caret(browser()->document());
        caret.setPosition(bounded(start));
        browser()->setTextCursor(caret);
        browser()->ensureCursorVisible();
    }
    // The whole text is reported as one run without attributes, whatever the offset.
    QString attributes(int offset, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        (void)offset;
        return {};
    }

private:
    // The cast holds because the constructor accepts nothing but a QTextBrowser.
    QTextBrowser* browser() const { return static_cast<QTextBrowser*>(widget()); }
    // The upper limit is itself a valid caret place, after the last character. With 50 characters,
    // 60 becomes 50 and -3 becomes 0.
    int bounded(int position) const { return std::clamp(position, 0, characterCount()); }

    // The link objects of the document as it is now, made again when it has changed.
    const std::vector<QAccessible::Id>& links() const {
        const int revision = browser()->document()->revision();
        // The source is compared as well, since another page could have the same revision number.
        if (revision != links_revision_ || browser()->source() != links_source_) {
            forget_links();
            // Registering hands each object to QAccessible; only its id is kept here.
            for (const HelpLink& link : links_of(*browser()))
                links_.push_back(QAccessible::registerAccessibleInterface(new HelpLinkAccessible(*browser(), link)));
            links_revision_ = revision;
            links_source_ = browser()->source();
        }
        return links_;
    }
    // Deleting by id destroys the link objects, so pointers got earlier from child() or childAt()
    // must not be used after a rebuild.
    void forget_links() const {
        for (QAccessible::Id id : links_)
            QAccessible::deleteAccessibleInterface(id);
        links_.clear();
    }

    mutable std::vector<QAccessible::Id> links_;
    // No document has a negative revision, so the first call to links() builds the list.
    mutable int links_revision_ = -1;
    mutable QUrl links_source_;
};

QAccessibleInterface* help_document(const QString& class_name, QObject* object) {
    // Qt asks by class name, base classes included, so the name match makes the cast below valid.
    // Null leaves other text browsers to the remaining factories.
    if (class_name != QLatin1String("QTextBrowser") || object->objectName() != QLatin1String(kHelpDocumentName))
        return nullptr;
    return new HelpDocumentAccessible(static_cast<QTextBrowser*>(object));
}

} // namespace

QList<HelpLink> links_of(const QTextBrowser& browser) {
    QList<HelpLink> links;
    const QString plain = browser.document()->toPlainText();
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
        for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
            const QTextFragment fragment = piece.fragment();
            const QString href = fragment.charFormat().anchorHref();
            // An anchor without an address is only a target to jump to, not a link.
            if (!fragment.charFormat().isAnchor() || href.isEmpty())
                continue;
            // A link whose text changes its look half-way comes in several fragments.
            if (!links.isEmpty() && links.last().href == href && links.last().end == fragment.position())
                links.last().end = fragment.position() + fragment.length();
            else
                links.append({{}, href, fragment.position(), fragment.position() + fragment.length()});
        }
    }
    // The texts are cut out last, because joining fragments can still move a link's end. Pieces 10
    // to 14 and 14 to 18 with one address become a single link from 10 to 18.
    for (HelpLink& link : links)
        link.text = plain.mid(link.start, link.end - link.start);
    return links;
}

void expose_help_documents() {
    // The static is initialised on the first call alone, so later calls install nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(help_document);
        return true;
    }();
    (void)installed;
}

} // namespace vorlith
