#include "engine/Object.h"

#include <stdexcept>

#include "engine/Runtime.h"

namespace engine {

Object::Object() : handle_(std::make_shared<detail::ObjectHandle>()) {
    handle_->id = Runtime::Get().NextId();
    handle_->object = this;
}

Object::~Object() {
    handle_->destroyed.store(true, std::memory_order_release);
    handle_->object = nullptr;
}

void Object::Destroy(Object* object, double delay) {
    Runtime::Get().Destroy(object, delay);
}

void Object::RegisterTemplate(std::string name, Builder builder) {
    Runtime::Get().templates[std::move(name)] = std::move(builder);
}

bool Object::HasTemplate(std::string_view name) {
    return Runtime::Get().templates.contains(std::string(name));
}

void Object::ClearTemplates() {
    Runtime::Get().templates.clear();
}

GameObject* Object::Instantiate(std::string_view templateName, Transform* parent,
                                int siblingIndex) {
    auto& rt = Runtime::Get();
    auto it = rt.templates.find(std::string(templateName));
    if (it == rt.templates.end()) {
        throw std::invalid_argument("no template named " + std::string(templateName));
    }
    Builder builder = it->second;  // the builder may register templates itself
    return rt.Instantiate(builder, parent, siblingIndex, std::string(templateName));
}

GameObject* Object::Instantiate(const Builder& builder, Transform* parent, int siblingIndex,
                                std::string name) {
    return Runtime::Get().Instantiate(builder, parent, siblingIndex, std::move(name));
}

}  // namespace engine
