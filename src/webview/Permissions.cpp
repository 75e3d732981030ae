/*
 * Holds the words for each permission kind, a per-site memory of answers, and a queue of pending
 * questions of which only the first is shown. Ask replies at once when the memory knows the site
 * and kind, and otherwise queues the request. Answer remembers the answer and replies to every
 * queued request with the same site and kind. DropPage removes one page's requests. Each change
 * compares the shown question before and after, and calls changed only when it differs.
 */
#include "webview/Permissions.h"

namespace {

struct KindRow
{
    PermissionKind kind;
    const char *words;
};

// One row per kind: a new kind is a row.
const KindRow kKinds[] = {
    {PermissionKind::Location, "use your location"},
    {PermissionKind::Notifications, "show notifications"},
    {PermissionKind::Camera, "use your camera"},
    {PermissionKind::Microphone, "use your microphone"},
    {PermissionKind::CameraAndMicrophone, "use your camera and microphone"},
    {PermissionKind::ClipboardRead, "read the clipboard"},
    {PermissionKind::Screen, "share your screen"},
    {PermissionKind::ScreenAndSound, "share your screen and its sound"},
    {PermissionKind::Pointer, "hide and hold your mouse pointer"},
    {PermissionKind::LocalFonts, "use the fonts of your computer"},
};

// The asking page is not compared, so one answer serves every page of that site asking for that
// kind.
bool Same(const PermissionQuestions::Question &a, const PermissionQuestions::Question &b)
{
    return a.site == b.site && a.kind == b.kind;
}

} // namespace

QString PermissionWords(PermissionKind kind)
{
    for (const KindRow &row : kKinds)
        if (row.kind == kind)
            return QString::fromLatin1(row.words);
    // A kind with no row in kKinds still gets a general phrase, never an empty one.
    return QStringLiteral("use a part of your computer");
}

QString PermissionQuestion(const QString &site, PermissionKind kind)
{
    return QStringLiteral("%1 wants to %2.").arg(site, PermissionWords(kind));
}

std::optional<bool> PermissionMemory::Answer(const QString &site, PermissionKind kind) const
{
    const auto s = m_answers.constFind(site);
    if (s == m_answers.cend())
        return std::nullopt;
    // Kinds are stored as int keys of the site's inner hash.
    const auto k = s->constFind(int(kind));
    if (k == s->cend())
        return std::nullopt;
    return *k;
}

void PermissionMemory::Remember(const QString &site, PermissionKind kind, bool allow)
{
    // operator[] creates the site's entry when needed, and a later answer for the same kind
    // overwrites the earlier one.
    m_answers[site][int(kind)] = allow;
}

void PermissionMemory::Forget(const QString &site)
{
    // Drops every kind remembered for the site at once.
    m_answers.remove(site);
}

bool PermissionMemory::Knows(const QString &site) const
{
    return m_answers.contains(site);
}

void PermissionQuestions::Ask(const void *page, const QString &site, PermissionKind kind,
                              Reply reply)
{
    // A remembered answer replies before Ask returns, and the question is never queued.
    if (const auto answer = m_memory->Answer(site, kind)) {
        reply(*answer);
        return;
    }
    const auto before = Showing();
    // Appended at the end, so the question already shown stays in front; a repeat of a pending
    // site and kind queues separately but is answered with it.
    m_requests.append({page, {site, kind}, std::move(reply)});
    Changed(before);
}

std::optional<PermissionQuestions::Question> PermissionQuestions::Showing() const
{
    if (m_requests.isEmpty())
        return std::nullopt;
    return m_requests.first().question;
}

void PermissionQuestions::Answer(bool allow)
{
    const auto before = Showing();
    if (!before)
        return;
    // The answer is remembered before any reply runs, so a reply that asks the same again gets it
    // at once instead of queuing.
    m_memory->Remember(before->site, before->kind, allow);
    // Replies may ask again (a page asking at once for something else): they come after the
    // list is settled.
    QList<Reply> replies;
    for (auto it = m_requests.begin(); it != m_requests.end();) {
        if (Same(it->question, *before)) {
            replies.append(std::move(it->reply));
            it = m_requests.erase(it);
        } else {
            ++it;
        }
    }
    // The first reply runs only after changed has fired, so the bar already shows the next
    // question.
    Changed(before);
    for (const Reply &reply : std::as_const(replies))
        reply(allow);
}

void PermissionQuestions::DropPage(const void *page)
{
    const auto before = Showing();
    // If the removed requests include the shown one, the next one left comes forward, and Changed
    // reports it.
    m_requests.removeIf([page](const Request &r) { return r.page == page; });
    Changed(before);
}

void PermissionQuestions::Changed(const std::optional<Question> &before)
{
    const auto now = Showing();
    // Both empty counts as the same. When both are present, only their site and kind are compared.
    const bool same = before.has_value() == now.has_value() && (!now || Same(*before, *now));
    if (!same && changed)
        changed();
}
