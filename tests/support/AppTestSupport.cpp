// The application fixture's window code, compiled once here, so that the application tests read the
// window's header only where they use a window themselves.
#include "tests/app/AppTestSupport.h"
#include "platform/appkit/views/Window.h"

FakeDocument::FakeDocument(bool edited) : edited(edited)
{
    window = makeRef<Window>(NSMakeRect(0, 0, 200, 150));
    window->setDelegate(this);
}

FakeDocument::~FakeDocument() { window->setDelegate(nullptr); }

FakeDocument& AppTest::openDocument(bool edited)
{
    documents.push_back(std::make_unique<FakeDocument>(edited));
    documents.back()->window->makeKeyAndOrderFront();
    return *documents.back();
}
