#pragma once

class ApplicationDocument;
class Object;

// What the application asks of the auto-trace panel's controller. The auto-trace subsystem sets its
// implementation at start-up; until then nothing happens.
class TracerServices {
public:
    virtual ~TracerServices() = default;

    // Makes the panel key and orders it front (the Auto Trace command).
    virtual void autoTrace(Object* /*sender*/) {}
    // Orders the panel front and traces in the document with the panel's settings (the service).
    virtual void traceTIFFIn(ApplicationDocument* /*document*/) {}

    static TracerServices& shared();
    // Sets the controller (not owned); null restores the stand-in.
    static void setShared(TracerServices* tracer);
};
