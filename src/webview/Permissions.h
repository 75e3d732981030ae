#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What a page may ask to use of the machine or of the person, each as the question names it.
enum class PermissionKind {
    Location,
    Notifications,
    Camera,
    Microphone,
    CameraAndMicrophone,
    ClipboardRead,
    Screen,
    ScreenAndSound,
    Pointer,
    LocalFonts,
};

// Said in the status line when a page asks to share the screen with an engine that cannot.
constexpr const char *kNoScreenSharing = "Sharing the screen is not possible with this web engine";

// "use your location", "show notifications", ...: what the site wants, in the person's words.
QString PermissionWords(PermissionKind kind);
// The question a window shows: "<site> wants to <words>."
QString PermissionQuestion(const QString &site, PermissionKind kind);

// The answers the person gave this run, by site and kind: a site asking again gets the same.
class PermissionMemory
{
public:
    std::optional<bool> Answer(const QString &site, PermissionKind kind) const;
    void Remember(const QString &site, PermissionKind kind, bool allow);
    // The person changes their mind: the site asks again.
    void Forget(const QString &site);
    bool Knows(const QString &site) const;

private:
    QHash<QString, QHash<int, bool>> m_answers;
};

// One window's questions: one shows at a time, in the order asked. Requests of the same site
// and kind wait for the one answer; a page that is left or closed has its requests dropped
// unanswered.
class PermissionQuestions
{
public:
    using Reply = std::function<void(bool allow)>;
    struct Question
    {
        QString site;
        PermissionKind kind;
    };

    explicit PermissionQuestions(PermissionMemory *memory)
        : m_memory(memory)
    { }

    // Replies at once with an answer the person gave this run; otherwise asks, or waits its
    // turn. page names the asking page, for DropPage.
    void Ask(const void *page, const QString &site, PermissionKind kind, Reply reply);
    // The question showing, if any.
    std::optional<Question> Showing() const;
    // The person's answer to the question showing: it holds for every request of its site and
    // kind, now and for the run.
    void Answer(bool allow);
    void DropPage(const void *page);
    // Told whenever the question showing changes, to show it or the next or none.
    std::function<void()> changed;

private:
    struct Request
    {
        const void *page;
        Question question;
        Reply reply;
    };
    void Changed(const std::optional<Question> &before);
    PermissionMemory *m_memory;
    QList<Request> m_requests; // the first one shows
};
