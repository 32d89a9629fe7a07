/*
 * Gives physics tests a fixture that builds simple volumes and a component that records the
 * contacts its object hears of. Both contact callbacks go through Note, which keeps the contact
 * and the time step, then writes a journal line. The fixture's boxes are fixed until a test adds a
 * SimulatedBody, and DynamicBox and Zone start from Box.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FrameTime.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxVolume.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneVolume.h"
#include "platform/physics/SimulatedBody.h"
#include "platform/physics/SphereVolume.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {

// Writes "<name> enter <other object>/<tag>" and "<name> hit <other object>/<tag>" for every
// contact its object hears of.
class ContactRecorder : public Component, public ContactListener {
public:
    // Not owned, and may be null: contacts and deltas are still kept then, but no text is written.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    bool throwOnContact = false;
    // Filled together with deltas, so one index gives a contact and its time step.
    std::vector<Contact> contacts;
    // The frame's time step when each contact came: the physics step's length inside a step.
    std::vector<float> deltas;

    void OnTriggerEntered(const Contact& contact) override { Note("enter", contact); }
    void OnCollisionBegan(const Contact& contact) override { Note("hit", contact); }

protected:
    void OnPhysicsStep() override {
        if (journal) journal->push_back(name + " step");
    }

private:
    void Note(const char* what, const Contact& contact) {
        contacts.push_back(contact);
        deltas.push_back(FrameTime::Delta());
        if (journal) {
            // The other volume may be destroyed already, while the tag is read from the contact
            // itself.
            std::string other = contact.other ? contact.other->Object().Name() : "(gone)";
            journal->push_back(name + " " + what + " " + other + "/" + contact.otherTag);
        }
        // Thrown last, so the record is complete; an int is no std::exception, and a handler for
        // those alone would miss it.
        if (throwOnContact) throw 42;
    }
};

class PhysicsTest : public PlatformTest {
protected:
    PhysicsWorld& World() { return PhysicsWorld::Of(runtime()); }

    SceneObject& Floor(float height = 0.0f) {
        SceneObject& floor = runtime().CreateObject("floor");
        floor.SetTag("Terrain");
        floor.SetPosition({0.0f, height, 0.0f});
        floor.Add<PlaneVolume>();
        return floor;
    }

    // Position is the centre and size the full edges: at z = 10 with depth 2 the near face is at z
    // = 9.
    SceneObject& Box(const std::string& name, const Vector3& position,
                     const Vector3& size = Vector3::One()) {
        SceneObject& box = runtime().CreateObject(name);
        box.SetPosition(position);
        box.Add<BoxVolume>().size = size;
        return box;
    }

    SceneObject& DynamicBox(const std::string& name, const Vector3& position) {
        SceneObject& box = Box(name, position);
        box.Add<SimulatedBody>();
        return box;
    }

    SceneObject& Zone(const std::string& name, const Vector3& position, const Vector3& size) {
        SceneObject& zone = Box(name, position, size);
        zone.Find<BoxVolume>()->trigger = true;
        return zone;
    }
};

}  // namespace silkline::testing
