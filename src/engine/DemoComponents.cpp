namespace vp {
void RegisterDemoComponents() {}
}  // namespace vp
