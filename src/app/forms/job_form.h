#pragma once

#include "system/threads/job.h"
#include "toolkit/widgets/custom_form.h"
#include "toolkit/widgets/static_element.h"

// A small form that shows one line while its job works, and steps aside while the job asks its questions (questions.h)
// and when it reports how the job ended. Texts 0 and 1 of its section are the title and that line. For the GUI thread.
class cJobForm : public cCustomForm
{
public:
    // Does the work of a form. A derived class begins its destructor with StopAndJoin.
    class cFormJob : public cJob
    {
    public:
        explicit cFormJob(cJobForm& form) : m_form(form) {}

    protected:
        void OnStart() override;
        void OnFinish(int result) override { m_form.PostResult(result); }

        cJobForm& m_form;
    };

    // True when the form's report says so; false as well when it can't be shown. The owner may be null.
    static bool Run(cChildElement* owner, std::unique_ptr<cJobForm> form);

    // Any thread.
    void PostResult(int result);

    void OnCreate() override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;
    // Only the job's result ends the form: closing it asks the job to stop, and a job that may stop early ends the
    // sooner.
    bool OnCloseQuery() override;

protected:
    virtual cJob& GetJob() = 0;
    // Shows the message, and tells whether the result is a success. It is cJob::kExceptionResult for a job that threw
    // or could not be started.
    virtual bool Report(int result) = 0;

private:
    bool AnswerAlone(cChildElement* sender, cChildAction* action);

    cStaticElement m_label;
};
